#pragma once

#include "ExactSum.h"
#include "LevelTable.h"

// What one folder holds, as a walk counts it: its own entries (the files it
// lists and their sizes, the subfolders it lists), and its whole subtree's
// (its own and those of every folder below it the walk entered).
struct FolderFigures {
    ExactSum ownThousands; // each file's bytes divided by 1000, remainder dropped, added up
    ExactSum ownBytes;
    Real ownFiles = 0;
    Real ownFolders = 0;
    ExactSum treeThousands;
    ExactSum treeBytes;
    Real treeFiles = 0;
    Real treeFolders = 0;
};
