#pragma once

#include <QFont>
#include <QStringList>
#include <QStringView>

class QTextDocument;

// The faces the program draws with. Every family that the layout file, a
// report's style rules or the desktop names is looked up here by its kind
// (sans-serif, serif, monospace) and drawn with the faces of that kind that
// the set-up installs: Liberation first, DejaVu behind it for the letters
// Liberation lacks. Nothing is left to fontconfig's aliases, which differ
// from machine to machine: where ghostscript's fonts are installed they turn
// Courier into Nimbus Mono PS, whose taller lines change every measure of the
// report.
//
// Which of those faces are installed is read from the application's font
// database once, on first use (the application object must exist).
namespace FontTable {

// The installed families that draw `requested`, best first. `requested` is a
// family name or a CSS list of them (`"Courier New", monospace`); the first
// name the table knows decides, and names it does not know are drawn as
// sans-serif.
QStringList familiesFor(QStringView requested);
QStringList familiesFor(const QStringList& requested);

// `font` with its families replaced by the table's.
QFont pinned(QFont font);

// Replaces the families of every character in `document` (and its default
// font) by the table's. Best done before the document is laid out.
void pinFamilies(QTextDocument& document);

} // namespace FontTable
