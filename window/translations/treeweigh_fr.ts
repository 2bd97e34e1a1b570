<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ComparedRun</name>
    <message>
        <source>at a time it does not give</source>
        <translation>à une date qu&apos;elle ne donne pas</translation>
    </message>
    <message>
        <source>Compared with scan %1 of %2, saved %3</source>
        <translation>Comparé à l&apos;analyse %1 de %2, enregistrée le %3</translation>
    </message>
    <message>
        <source>Compared with scan %1 of %2 on %3, saved %4</source>
        <translation>Comparé à l&apos;analyse %1 de %2 sur %3, enregistrée le %4</translation>
    </message>
</context>
<context>
    <name>ControlNames</name>
    <message>
        <source>Start Processing</source>
        <translation>Lancer le traitement</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompre</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>About TreeWeigh</source>
        <translation>À propos de TreeWeigh</translation>
    </message>
    <message>
        <source>Close About Us</source>
        <translation>Fermer «&#xa0;À propos&#xa0;»</translation>
    </message>
    <message>
        <source>TreeWeigh logo</source>
        <translation>Logo de TreeWeigh</translation>
    </message>
    <message>
        <source>Start folder</source>
        <translation>Dossier de départ</translation>
    </message>
    <message>
        <source>File system: the mounted file system to choose the start folder on</source>
        <translation>Système de fichiers&#xa0;: le système de fichiers monté sur lequel choisir le dossier de départ</translation>
    </message>
    <message>
        <source>The folder the run starts from: open a folder to go into it</source>
        <translation>Le dossier où commence l&apos;analyse&#xa0;: ouvrez un dossier pour y entrer</translation>
    </message>
    <message>
        <source>Searched</source>
        <translation>Parcourus</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Trouvés</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>Size in MB</source>
        <translation>Taille en Mo</translation>
    </message>
    <message>
        <source>Files or folders over this size are listed</source>
        <translation>Les fichiers ou dossiers de plus de cette taille sont listés</translation>
    </message>
    <message>
        <source>Current folder</source>
        <translation>Dossier en cours</translation>
    </message>
    <message>
        <source>The folder the run reads, or how the last run ended</source>
        <translation>Le dossier que l&apos;analyse lit, ou comment la dernière analyse s&apos;est terminée</translation>
    </message>
    <message>
        <source>Report pane</source>
        <translation>Volet du rapport</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Remarques</translation>
    </message>
</context>
<context>
    <name>CounterAccessible</name>
    <message>
        <source>%1: %2</source>
        <comment>a counter&apos;s caption and figure</comment>
        <translation>%1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Exception %1 in module %2 at %3.</source>
        <translation>Exception %1 dans le module %2 à l&apos;adresse %3.</translation>
    </message>
</context>
<context>
    <name>ExcludeDialog</name>
    <message>
        <source>Exclude</source>
        <translation>Exclure</translation>
    </message>
    <message>
        <source>Entries to leave out of the run, one pattern per line. An entry that matches is neither counted nor entered.
A pattern without a slash matches names at any depth (*.o, .git); one that begins with ./ matches a path below the start folder (./build, ./Docs/Old).
* matches any run of characters except a slash, ? one character, [abc] one of a set.</source>
        <translation>Entrées que l&apos;analyse laisse de côté, un motif par ligne. Une entrée qui correspond n&apos;est ni comptée ni parcourue.
Un motif sans barre oblique correspond aux noms à toute profondeur (*.o, .git)&#xa0;; un motif qui commence par ./ correspond à un chemin sous le dossier de départ (./build, ./Docs/Old).
* correspond à toute suite de caractères sauf la barre oblique, ? à un caractère, [abc] à un caractère d&apos;un ensemble.</translation>
    </message>
    <message>
        <source>Exclude patterns</source>
        <translation>Motifs d&apos;exclusion</translation>
    </message>
</context>
<context>
    <name>ExcludePatternCheck</name>
    <message>
        <source>the pattern is empty</source>
        <translation>le motif est vide</translation>
    </message>
    <message>
        <source>the pattern holds a NUL byte</source>
        <translation>le motif contient un octet NUL</translation>
    </message>
    <message>
        <source>a backslash at the end escapes nothing</source>
        <translation>une barre oblique inverse à la fin n&apos;échappe rien</translation>
    </message>
    <message>
        <source>a &apos;[&apos; is not closed by &apos;]&apos; (write \[ for the character itself)</source>
        <translation>un «&#xa0;[&#xa0;» n&apos;est pas fermé par «&#xa0;]&#xa0;» (écrivez \[ pour le caractère lui-même)</translation>
    </message>
    <message>
        <source>paths are matched from the start folder, as ./a/b, not from the root</source>
        <translation>les chemins sont comparés à partir du dossier de départ, sous la forme ./a/b, et non à partir de la racine</translation>
    </message>
    <message>
        <source>a path is matched as ./a/b: start the pattern with ./</source>
        <translation>un chemin est comparé sous la forme ./a/b&#xa0;: commencez le motif par ./</translation>
    </message>
    <message>
        <source>a path is matched without its closing &apos;/&apos;: leave it out</source>
        <translation>un chemin est comparé sans «&#xa0;/&#xa0;» final&#xa0;: retirez-le</translation>
    </message>
    <message>
        <source>bad exclude pattern &apos;%1&apos; on line %2: %3</source>
        <translation>Motif d&apos;exclusion incorrect «&#xa0;%1&#xa0;» à la ligne %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>bad exclude pattern &apos;%1&apos;: %2</source>
        <translation>Motif d&apos;exclusion incorrect «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>OpenedScans</name>
    <message>
        <source>%1 and %2 are both scans of %3: open them one at a time.</source>
        <translation>%1 et %2 sont deux analyses de %3&#xa0;: ouvrez-les une à une.</translation>
    </message>
    <message>
        <source>%1 cannot be shown:
%2</source>
        <translation>%1 ne peut pas être affiché&#xa0;:
%2</translation>
    </message>
    <message>
        <source>%1 scans: %2</source>
        <translation>%1 analyses&#xa0;: %2</translation>
    </message>
    <message>
        <source>Scan %1 of %2, saved %3</source>
        <translation>Analyse %1 de %2, enregistrée le %3</translation>
    </message>
    <message>
        <source>Scan %1 of %2 on %3, saved %4</source>
        <translation>Analyse %1 de %2 sur %3, enregistrée le %4</translation>
    </message>
</context>
<context>
    <name>OptionsMenu</name>
    <message>
        <source>Stay on One File System</source>
        <translation>Rester sur un seul système de fichiers</translation>
    </message>
    <message>
        <source>Size on Disk</source>
        <translation>Taille sur le disque</translation>
    </message>
    <message>
        <source>Exclude…</source>
        <translation>Exclure…</translation>
    </message>
    <message>
        <source>The options could not be kept for the next start:
%1</source>
        <translation>Les options n&apos;ont pas pu être conservées pour le prochain démarrage&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Exclude (1 pattern)</source>
        <translation>Exclure (1 motif)</translation>
    </message>
    <message>
        <source>Exclude (%1 patterns)</source>
        <translation>Exclure (%1 motifs)</translation>
    </message>
    <message>
        <source>Right-click or press %1 for the walk options.</source>
        <translation>Clic droit ou %1 pour les options de l&apos;analyse.</translation>
    </message>
    <message>
        <source>Also on: %1 (right-click or %2 to change)</source>
        <translation>Également actif&#xa0;: %1 (clic droit ou %2 pour modifier)</translation>
    </message>
</context>
<context>
    <name>ReportFileFormats</name>
    <message>
        <source>HTML document (*.html *.htm)</source>
        <translation>Document HTML (*.html *.htm)</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Tableau CSV (*.csv)</translation>
    </message>
    <message>
        <source>JSON document (*.json)</source>
        <translation>Document JSON (*.json)</translation>
    </message>
</context>
<context>
    <name>ReportPaneMenu</name>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Afficher le rapport</translation>
    </message>
    <message>
        <source>Show Map</source>
        <translation>Afficher la carte</translation>
    </message>
    <message>
        <source>Save Report As…</source>
        <translation>Enregistrer le rapport sous…</translation>
    </message>
    <message>
        <source>Cannot open the folder %1 in the file manager.
No program is set to open folders. Set one with
xdg-mime default NAME.desktop inode/directory
where NAME.desktop is the file manager&apos;s desktop entry (xdg-mime is in the package xdg-utils).</source>
        <translation>Impossible d&apos;ouvrir le dossier %1 dans le gestionnaire de fichiers.
Aucun programme n&apos;est défini pour ouvrir les dossiers. Définissez-en un avec
xdg-mime default NAME.desktop inode/directory
où NAME.desktop est l&apos;entrée de bureau du gestionnaire de fichiers (xdg-mime se trouve dans le paquet xdg-utils).</translation>
    </message>
    <message>
        <source>The report could not be saved as %1:
%2</source>
        <translation>Le rapport n&apos;a pas pu être enregistré sous %1&#xa0;:
%2</translation>
    </message>
    <message>
        <source>The rows of this report were not kept; run it again to save it in this format.</source>
        <translation>Les lignes de ce rapport n&apos;ont pas été conservées&#xa0;; relancez l&apos;analyse pour l&apos;enregistrer dans ce format.</translation>
    </message>
    <message>
        <source>Open Scan…</source>
        <translation>Ouvrir une analyse…</translation>
    </message>
    <message>
        <source>Open Scan</source>
        <translation>Ouvrir une analyse</translation>
    </message>
    <message>
        <source>Scans (*.json *.gz *.zst)</source>
        <translation>Analyses (*.json *.gz *.zst)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save Scan As…</source>
        <translation>Enregistrer l&apos;analyse sous…</translation>
    </message>
    <message>
        <source>Save Scan As</source>
        <translation>Enregistrer l&apos;analyse sous</translation>
    </message>
    <message>
        <source>Scan (*.json)</source>
        <translation>Analyse (*.json)</translation>
    </message>
    <message>
        <source>Scan, gzip-compressed (*.json.gz)</source>
        <translation>Analyse compressée gzip (*.json.gz)</translation>
    </message>
    <message>
        <source>Scan, Zstandard-compressed (*.json.zst)</source>
        <translation>Analyse compressée Zstandard (*.json.zst)</translation>
    </message>
    <message>
        <source>The scan could not be saved as %1:
%2</source>
        <translation>L&apos;analyse n&apos;a pas pu être enregistrée sous %1&#xa0;:
%2</translation>
    </message>
    <message>
        <source>Compare With Scan…</source>
        <translation>Comparer avec une analyse…</translation>
    </message>
    <message>
        <source>Compare With Scan</source>
        <translation>Comparer avec une analyse</translation>
    </message>
</context>
<context>
    <name>ReportSaveDialog</name>
    <message>
        <source>Save Report As</source>
        <translation>Enregistrer le rapport sous</translation>
    </message>
    <message>
        <source>TreeWeigh report</source>
        <comment>the file name a report is first offered under</comment>
        <translation>Rapport TreeWeigh</translation>
    </message>
</context>
<context>
    <name>ReportTableAccessible</name>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
</context>
<context>
    <name>ReportTableView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Tout &amp;sélectionner</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Trier par</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Colonne %1</translation>
    </message>
    <message>
        <source>&amp;Report&apos;s Own Order</source>
        <translation>Ordre du &amp;rapport</translation>
    </message>
</context>
<context>
    <name>TDirectoryListBox</name>
    <message>
        <source>Cannot read the folder %1.</source>
        <translation>Impossible de lire le dossier %1.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
</context>
<context>
    <name>TForm_Treeweigh</name>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Start Processing</source>
        <translation>Lancer le traitement</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompre</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>All Files and Folders</source>
        <translation>Tous fichiers et dossiers</translation>
    </message>
    <message>
        <source>Files Over</source>
        <translation>Fichiers de plus de</translation>
    </message>
    <message>
        <source>Folders Over</source>
        <translation>Dossiers de plus de</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Searched</source>
        <translation>Parcourus</translation>
    </message>
    <message>
        <source>Total MBytes</source>
        <translation>Mo au total</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Trouvés</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>About TreeWeigh</source>
        <translation>À propos de TreeWeigh</translation>
    </message>
    <message>
        <source>Cascade into Sub-Folders</source>
        <translation>Inclure les sous-dossiers</translation>
    </message>
    <message>
        <source>Display Top Level Totals Only</source>
        <translation>Totaux du premier niveau seulement</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>Close About Us</source>
        <translation>Fermer «&#xa0;À propos&#xa0;»</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Remarques</translation>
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
        <translation>TreeWeigh - un outil pour l&apos;entretien des dossiers.

Il montre où va l&apos;espace d&apos;un disque&#xa0;: quels dossiers
et quels fichiers pèsent le plus, niveau par niveau.

Réalisé par les développeurs de TreeWeigh, qui le conçoivent
au grand jour comme un petit outil de bureau pour Linux.

Remarques et souhaits sont les bienvenus&#xa0;: envoyez-les au
gestionnaire de tickets du projet.

TreeWeigh est gratuit et fourni sans aucune garantie.
Il ne demande aucun don.

Merci de l&apos;utiliser.</translation>
    </message>
    <message>
        <source>This application stores the form position and size in the registry so it can come up the same size and 
in the same position whenever it is opened.</source>
        <translation>Ce programme enregistre la position et la taille de la fenêtre dans ses réglages afin qu&apos;elle 
réapparaisse à la même taille et au même endroit à chaque ouverture.</translation>
    </message>
    <message>
        <source>Aborted: the report and its totals are partial. Stopped at %1</source>
        <translation>Interrompu&#xa0;: le rapport et ses totaux sont partiels. Arrêté à %1</translation>
    </message>
    <message>
        <source>Run aborted: the report and its totals are partial. %1 folders, %2 files, %3 MB so far.</source>
        <translation>Analyse interrompue&#xa0;: le rapport et ses totaux sont partiels. %1 dossiers, %2 fichiers, %3&#xa0;Mo jusqu&apos;ici.</translation>
    </message>
    <message>
        <source>Run finished: %1 folders, %2 files, %3 MB.</source>
        <translation>Analyse terminée&#xa0;: %1 dossiers, %2 fichiers, %3&#xa0;Mo.</translation>
    </message>
    <message>
        <source>A comparison is of one tree: open one scan, or compare the disk&apos;s folder</source>
        <translation>Une comparaison porte sur une seule arborescence : ouvrez une seule analyse, ou comparez le dossier du disque</translation>
    </message>
</context>
<context>
    <name>TreeWeighProgram</name>
    <message>
        <source>Application Error</source>
        <translation>Erreur de l&apos;application</translation>
    </message>
</context>
<context>
    <name>TreemapView</name>
    <message>
        <source>Pictures</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Audio and video</source>
        <translation>Audio et vidéo</translation>
    </message>
    <message>
        <source>Archives and disk images</source>
        <translation>Archives et images disque</translation>
    </message>
    <message>
        <source>Documents and text</source>
        <translation>Documents et texte</translation>
    </message>
    <message>
        <source>Source code</source>
        <translation>Code source</translation>
    </message>
    <message>
        <source>Programs and libraries</source>
        <translation>Programmes et bibliothèques</translation>
    </message>
    <message>
        <source>Other files</source>
        <translation>Autres fichiers</translation>
    </message>
    <message>
        <source>Map of the space</source>
        <translation>Carte de l&apos;espace</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1&#xa0;Mo</translation>
    </message>
    <message>
        <source>, %1% of the whole</source>
        <translation>, %1&#xa0;% du total</translation>
    </message>
    <message>
        <source>its own files: %1 MB</source>
        <translation>ses propres fichiers&#xa0;: %1&#xa0;Mo</translation>
    </message>
    <message>
        <source>level %1 (folders are coloured by their level)</source>
        <translation>niveau %1 (les dossiers sont colorés selon leur niveau)</translation>
    </message>
    <message>
        <source>Nothing to show: the report&apos;s sizes are all 0.</source>
        <translation>Rien à afficher&#xa0;: les tailles du rapport sont toutes nulles.</translation>
    </message>
    <message>
        <source>The map shows once a report is written.</source>
        <translation>La carte s&apos;affiche une fois un rapport écrit.</translation>
    </message>
    <message>
        <source>Grew</source>
        <translation>A grandi</translation>
    </message>
    <message>
        <source>Shrank</source>
        <translation>A diminué</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Gone (its size in the scan)</source>
        <translation>Disparu (sa taille dans l&apos;analyse)</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Inchangé</translation>
    </message>
    <message>
        <source>Folders (files too small to show)</source>
        <translation>Dossiers (fichiers trop petits pour être montrés)</translation>
    </message>
    <message>
        <source>grew by %1 MB since the scan</source>
        <translation>a grandi de %1 Mo depuis l&apos;analyse</translation>
    </message>
    <message>
        <source>shrank by %1 MB since the scan</source>
        <translation>a diminué de %1 Mo depuis l&apos;analyse</translation>
    </message>
    <message>
        <source>new since the scan</source>
        <translation>nouveau depuis l&apos;analyse</translation>
    </message>
    <message>
        <source>gone since the scan: the size it had there</source>
        <translation>disparu depuis l&apos;analyse : la taille qu&apos;il y avait</translation>
    </message>
    <message>
        <source>unchanged since the scan</source>
        <translation>inchangé depuis l&apos;analyse</translation>
    </message>
</context>
</TS>
