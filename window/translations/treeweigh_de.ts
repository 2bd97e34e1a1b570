<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ComparedRun</name>
    <message>
        <source>at a time it does not give</source>
        <translation>zu einer Zeit, die er nicht nennt</translation>
    </message>
    <message>
        <source>Compared with scan %1 of %2, saved %3</source>
        <translation>Verglichen mit Scan %1 von %2, gespeichert %3</translation>
    </message>
    <message>
        <source>Compared with scan %1 of %2 on %3, saved %4</source>
        <translation>Verglichen mit Scan %1 von %2 auf %3, gespeichert %4</translation>
    </message>
</context>
<context>
    <name>ControlNames</name>
    <message>
        <source>Start Processing</source>
        <translation>Verarbeitung starten</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>About TreeWeigh</source>
        <translation>Über TreeWeigh</translation>
    </message>
    <message>
        <source>Close About Us</source>
        <translation>Info schließen</translation>
    </message>
    <message>
        <source>TreeWeigh logo</source>
        <translation>TreeWeigh-Logo</translation>
    </message>
    <message>
        <source>Start folder</source>
        <translation>Startordner</translation>
    </message>
    <message>
        <source>File system: the mounted file system to choose the start folder on</source>
        <translation>Dateisystem: das eingehängte Dateisystem, auf dem der Startordner gewählt wird</translation>
    </message>
    <message>
        <source>The folder the run starts from: open a folder to go into it</source>
        <translation>Der Ordner, in dem der Durchlauf beginnt: einen Ordner öffnen, um in ihn zu wechseln</translation>
    </message>
    <message>
        <source>Searched</source>
        <translation>Durchsucht</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Size in MB</source>
        <translation>Größe in MB</translation>
    </message>
    <message>
        <source>Files or folders over this size are listed</source>
        <translation>Dateien oder Ordner über dieser Größe werden aufgeführt</translation>
    </message>
    <message>
        <source>Current folder</source>
        <translation>Aktueller Ordner</translation>
    </message>
    <message>
        <source>The folder the run reads, or how the last run ended</source>
        <translation>Der Ordner, den der Durchlauf gerade liest, oder wie der letzte Durchlauf endete</translation>
    </message>
    <message>
        <source>Report pane</source>
        <translation>Berichtsbereich</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Hinweise</translation>
    </message>
</context>
<context>
    <name>CounterAccessible</name>
    <message>
        <source>%1: %2</source>
        <comment>a counter&apos;s caption and figure</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Exception %1 in module %2 at %3.</source>
        <translation>Ausnahme %1 im Modul %2 bei %3.</translation>
    </message>
</context>
<context>
    <name>ExcludeDialog</name>
    <message>
        <source>Exclude</source>
        <translation>Ausschließen</translation>
    </message>
    <message>
        <source>Entries to leave out of the run, one pattern per line. An entry that matches is neither counted nor entered.
A pattern without a slash matches names at any depth (*.o, .git); one that begins with ./ matches a path below the start folder (./build, ./Docs/Old).
* matches any run of characters except a slash, ? one character, [abc] one of a set.</source>
        <translation>Einträge, die der Durchlauf auslässt, ein Muster pro Zeile. Ein passender Eintrag wird weder gezählt noch betreten.
Ein Muster ohne Schrägstrich passt auf Namen in jeder Tiefe (*.o, .git); eines, das mit ./ beginnt, passt auf einen Pfad unterhalb des Startordners (./build, ./Docs/Old).
* passt auf jede Folge von Zeichen außer dem Schrägstrich, ? auf ein Zeichen, [abc] auf eines aus einer Menge.</translation>
    </message>
    <message>
        <source>Exclude patterns</source>
        <translation>Ausschlussmuster</translation>
    </message>
</context>
<context>
    <name>ExcludePatternCheck</name>
    <message>
        <source>the pattern is empty</source>
        <translation>das Muster ist leer</translation>
    </message>
    <message>
        <source>the pattern holds a NUL byte</source>
        <translation>das Muster enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>a backslash at the end escapes nothing</source>
        <translation>ein Backslash am Ende maskiert nichts</translation>
    </message>
    <message>
        <source>a &apos;[&apos; is not closed by &apos;]&apos; (write \[ for the character itself)</source>
        <translation>ein „[“ wird nicht mit „]“ geschlossen (für das Zeichen selbst \[ schreiben)</translation>
    </message>
    <message>
        <source>paths are matched from the start folder, as ./a/b, not from the root</source>
        <translation>Pfade werden ab dem Startordner verglichen, als ./a/b, nicht ab dem Wurzelordner</translation>
    </message>
    <message>
        <source>a path is matched as ./a/b: start the pattern with ./</source>
        <translation>ein Pfad wird als ./a/b verglichen: das Muster mit ./ beginnen</translation>
    </message>
    <message>
        <source>a path is matched without its closing &apos;/&apos;: leave it out</source>
        <translation>ein Pfad wird ohne abschließenden „/“ verglichen: diesen weglassen</translation>
    </message>
    <message>
        <source>bad exclude pattern &apos;%1&apos; on line %2: %3</source>
        <translation>Ungültiges Ausschlussmuster „%1“ in Zeile %2: %3</translation>
    </message>
    <message>
        <source>bad exclude pattern &apos;%1&apos;: %2</source>
        <translation>Ungültiges Ausschlussmuster „%1“: %2</translation>
    </message>
</context>
<context>
    <name>OpenedScans</name>
    <message>
        <source>%1 and %2 are both scans of %3: open them one at a time.</source>
        <translation>%1 und %2 sind beide Scans von %3: öffnen Sie sie einzeln.</translation>
    </message>
    <message>
        <source>%1 cannot be shown:
%2</source>
        <translation>%1 kann nicht angezeigt werden:
%2</translation>
    </message>
    <message>
        <source>%1 scans: %2</source>
        <translation>%1 Scans: %2</translation>
    </message>
    <message>
        <source>Scan %1 of %2, saved %3</source>
        <translation>Scan %1 von %2, gespeichert %3</translation>
    </message>
    <message>
        <source>Scan %1 of %2 on %3, saved %4</source>
        <translation>Scan %1 von %2 auf %3, gespeichert %4</translation>
    </message>
</context>
<context>
    <name>OptionsMenu</name>
    <message>
        <source>Stay on One File System</source>
        <translation>Auf einem Dateisystem bleiben</translation>
    </message>
    <message>
        <source>Size on Disk</source>
        <translation>Größe auf dem Datenträger</translation>
    </message>
    <message>
        <source>Exclude…</source>
        <translation>Ausschließen …</translation>
    </message>
    <message>
        <source>The options could not be kept for the next start:
%1</source>
        <translation>Die Optionen konnten nicht für den nächsten Start gespeichert werden:
%1</translation>
    </message>
    <message>
        <source>Exclude (1 pattern)</source>
        <translation>Ausschließen (1 Muster)</translation>
    </message>
    <message>
        <source>Exclude (%1 patterns)</source>
        <translation>Ausschließen (%1 Muster)</translation>
    </message>
    <message>
        <source>Right-click or press %1 for the walk options.</source>
        <translation>Rechtsklick oder %1 für die Optionen des Durchlaufs.</translation>
    </message>
    <message>
        <source>Also on: %1 (right-click or %2 to change)</source>
        <translation>Außerdem aktiv: %1 (Rechtsklick oder %2 zum Ändern)</translation>
    </message>
</context>
<context>
    <name>ReportFileFormats</name>
    <message>
        <source>HTML document (*.html *.htm)</source>
        <translation>HTML-Dokument (*.html *.htm)</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>CSV-Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>JSON document (*.json)</source>
        <translation>JSON-Dokument (*.json)</translation>
    </message>
</context>
<context>
    <name>ReportPaneMenu</name>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Bericht anzeigen</translation>
    </message>
    <message>
        <source>Show Map</source>
        <translation>Karte anzeigen</translation>
    </message>
    <message>
        <source>Save Report As…</source>
        <translation>Bericht speichern unter …</translation>
    </message>
    <message>
        <source>Cannot open the folder %1 in the file manager.
No program is set to open folders. Set one with
xdg-mime default NAME.desktop inode/directory
where NAME.desktop is the file manager&apos;s desktop entry (xdg-mime is in the package xdg-utils).</source>
        <translation>Der Ordner %1 kann nicht in der Dateiverwaltung geöffnet werden.
Kein Programm ist zum Öffnen von Ordnern eingerichtet. Richten Sie eines ein mit
xdg-mime default NAME.desktop inode/directory
wobei NAME.desktop der Desktop-Eintrag der Dateiverwaltung ist (xdg-mime ist im Paket xdg-utils enthalten).</translation>
    </message>
    <message>
        <source>The report could not be saved as %1:
%2</source>
        <translation>Der Bericht konnte nicht als %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>The rows of this report were not kept; run it again to save it in this format.</source>
        <translation>Die Zeilen dieses Berichts wurden nicht aufbewahrt; starten Sie den Durchlauf erneut, um ihn in diesem Format zu speichern.</translation>
    </message>
    <message>
        <source>Open Scan…</source>
        <translation>Scan öffnen …</translation>
    </message>
    <message>
        <source>Open Scan</source>
        <translation>Scan öffnen</translation>
    </message>
    <message>
        <source>Scans (*.json *.gz *.zst)</source>
        <translation>Scans (*.json *.gz *.zst)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save Scan As…</source>
        <translation>Scan speichern unter …</translation>
    </message>
    <message>
        <source>Save Scan As</source>
        <translation>Scan speichern unter</translation>
    </message>
    <message>
        <source>Scan (*.json)</source>
        <translation>Scan (*.json)</translation>
    </message>
    <message>
        <source>Scan, gzip-compressed (*.json.gz)</source>
        <translation>Scan, gzip-komprimiert (*.json.gz)</translation>
    </message>
    <message>
        <source>Scan, Zstandard-compressed (*.json.zst)</source>
        <translation>Scan, Zstandard-komprimiert (*.json.zst)</translation>
    </message>
    <message>
        <source>The scan could not be saved as %1:
%2</source>
        <translation>Der Scan konnte nicht als %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>Compare With Scan…</source>
        <translation>Mit Scan vergleichen …</translation>
    </message>
    <message>
        <source>Compare With Scan</source>
        <translation>Mit Scan vergleichen</translation>
    </message>
</context>
<context>
    <name>ReportSaveDialog</name>
    <message>
        <source>Save Report As</source>
        <translation>Bericht speichern unter</translation>
    </message>
    <message>
        <source>TreeWeigh report</source>
        <comment>the file name a report is first offered under</comment>
        <translation>TreeWeigh-Bericht</translation>
    </message>
</context>
<context>
    <name>ReportTableAccessible</name>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
</context>
<context>
    <name>ReportTableView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>&amp;Report&apos;s Own Order</source>
        <translation>&amp;Reihenfolge des Berichts</translation>
    </message>
</context>
<context>
    <name>TDirectoryListBox</name>
    <message>
        <source>Cannot read the folder %1.</source>
        <translation>Der Ordner %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>TForm_Treeweigh</name>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Start Processing</source>
        <translation>Verarbeitung starten</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>All Files and Folders</source>
        <translation>Alle Dateien und Ordner</translation>
    </message>
    <message>
        <source>Files Over</source>
        <translation>Dateien über</translation>
    </message>
    <message>
        <source>Folders Over</source>
        <translation>Ordner über</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Searched</source>
        <translation>Durchsucht</translation>
    </message>
    <message>
        <source>Total MBytes</source>
        <translation>MB gesamt</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About TreeWeigh</source>
        <translation>Über TreeWeigh</translation>
    </message>
    <message>
        <source>Cascade into Sub-Folders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Display Top Level Totals Only</source>
        <translation>Nur Summen der obersten Ebene</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Close About Us</source>
        <translation>Info schließen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>TreeWeigh - a tool for folder maintenance.

It shows where the space on a drive goes: which folders
and which files weigh the most, level by level.

Made by the TreeWeigh developers, who build it in the open
as a small desktop tool for Linux.

Comments and wishes are welcome: please send them to the
project&apos;s issue tracker.

TreeWeigh is free of charge and comes without warranty of
any kind. It asks for no donations.

Thank you for using it.</source>
        <translation>TreeWeigh - ein Werkzeug für die Pflege von Ordnern.

Es zeigt, wohin der Platz auf einem Laufwerk geht: welche
Ordner und welche Dateien am meisten wiegen, Ebene für Ebene.

Gemacht von den TreeWeigh-Entwicklern, die es offen als
kleines Desktop-Werkzeug für Linux entwickeln.

Anmerkungen und Wünsche sind willkommen: Bitte senden Sie sie
an die Fehlerverfolgung des Projekts.

TreeWeigh ist kostenlos und kommt ohne jegliche Gewährleistung.
Es bittet um keine Spenden.

Danke, dass Sie es verwenden.</translation>
    </message>
    <message>
        <source>This application stores the form position and size in the registry so it can come up the same size and 
in the same position whenever it is opened.</source>
        <translation>Dieses Programm speichert Position und Größe des Fensters in seinen Einstellungen, damit es 
bei jedem Öffnen gleich groß und an derselben Stelle erscheint.</translation>
    </message>
    <message>
        <source>Aborted: the report and its totals are partial. Stopped at %1</source>
        <translation>Abgebrochen: Bericht und Summen sind unvollständig. Angehalten bei %1</translation>
    </message>
    <message>
        <source>Run aborted: the report and its totals are partial. %1 folders, %2 files, %3 MB so far.</source>
        <translation>Durchlauf abgebrochen: Bericht und Summen sind unvollständig. Bisher %1 Ordner, %2 Dateien, %3 MB.</translation>
    </message>
    <message>
        <source>Run finished: %1 folders, %2 files, %3 MB.</source>
        <translation>Durchlauf beendet: %1 Ordner, %2 Dateien, %3 MB.</translation>
    </message>
    <message>
        <source>A comparison is of one tree: open one scan, or compare the disk&apos;s folder</source>
        <translation>Ein Vergleich gilt einem Baum: einen Scan öffnen oder den Ordner der Platte vergleichen</translation>
    </message>
</context>
<context>
    <name>TreeWeighProgram</name>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
</context>
<context>
    <name>TreemapView</name>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Audio and video</source>
        <translation>Audio und Video</translation>
    </message>
    <message>
        <source>Archives and disk images</source>
        <translation>Archive und Datenträgerabbilder</translation>
    </message>
    <message>
        <source>Documents and text</source>
        <translation>Dokumente und Text</translation>
    </message>
    <message>
        <source>Source code</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <source>Programs and libraries</source>
        <translation>Programme und Bibliotheken</translation>
    </message>
    <message>
        <source>Other files</source>
        <translation>Andere Dateien</translation>
    </message>
    <message>
        <source>Map of the space</source>
        <translation>Karte des Speicherplatzes</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>, %1% of the whole</source>
        <translation>, %1&#xa0;% des Ganzen</translation>
    </message>
    <message>
        <source>its own files: %1 MB</source>
        <translation>eigene Dateien: %1 MB</translation>
    </message>
    <message>
        <source>level %1 (folders are coloured by their level)</source>
        <translation>Ebene %1 (Ordner sind nach ihrer Ebene eingefärbt)</translation>
    </message>
    <message>
        <source>Nothing to show: the report&apos;s sizes are all 0.</source>
        <translation>Nichts anzuzeigen: Alle Größen des Berichts sind 0.</translation>
    </message>
    <message>
        <source>The map shows once a report is written.</source>
        <translation>Die Karte erscheint, sobald ein Bericht geschrieben ist.</translation>
    </message>
    <message>
        <source>Grew</source>
        <translation>Gewachsen</translation>
    </message>
    <message>
        <source>Shrank</source>
        <translation>Geschrumpft</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Gone (its size in the scan)</source>
        <translation>Verschwunden (Größe im Scan)</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Folders (files too small to show)</source>
        <translation>Ordner (Dateien zu klein zum Zeigen)</translation>
    </message>
    <message>
        <source>grew by %1 MB since the scan</source>
        <translation>seit dem Scan um %1 MB gewachsen</translation>
    </message>
    <message>
        <source>shrank by %1 MB since the scan</source>
        <translation>seit dem Scan um %1 MB geschrumpft</translation>
    </message>
    <message>
        <source>new since the scan</source>
        <translation>seit dem Scan neu</translation>
    </message>
    <message>
        <source>gone since the scan: the size it had there</source>
        <translation>seit dem Scan verschwunden: die Größe, die es dort hatte</translation>
    </message>
    <message>
        <source>unchanged since the scan</source>
        <translation>seit dem Scan unverändert</translation>
    </message>
</context>
</TS>
