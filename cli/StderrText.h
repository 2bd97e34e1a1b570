#pragma once

#include <QString>

#include <cstdio>

// Every text treeweigh-report writes to stderr passes here. Names, patterns
// and arguments may hold control characters, and an escape sequence among
// them would retitle or clear the terminal: each control character is shown
// as '?', NUL too, so that none reaches the terminal raw and none cuts a line.
namespace StderrText {

// `text` with every control character (C0, DEL and C1) replaced by '?'.
QString visible(QString text);

// Writes `line`, made visible, and a line end.
void writeLine(std::FILE* stream, const QString& line);

} // namespace StderrText
