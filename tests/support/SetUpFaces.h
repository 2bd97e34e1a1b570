#pragma once

#include <QFontDatabase>
#include <QString>

#include <string>

// The tests that measure text expect the faces the set-up installs
// (fonts-liberation): the window's and the report's sizes are theirs. Gives
// why a test cannot run where one is missing, or nothing.
inline std::string missingSetUpFaces()
{
    for (const char* face : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        if (!QFontDatabase::hasFamily(QString::fromLatin1(face)))
            return std::string("the face ") + face + " is not installed (package fonts-liberation)";
    return {};
}
