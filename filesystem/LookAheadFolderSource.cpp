/*
 * Opens the walk's start folder through the shared reader, wrapping its snapshot as
 * FolderContents.
 */
#include "LookAheadFolderSource.h"

#include "FolderContents.h"

#include <fcntl.h>

std::unique_ptr<OpenFolder> LookAheadFolderSource::openStart(const char* path)
{
    return std::make_unique<FolderContents>(m_reader, m_reader.open(FolderLocation{AT_FDCWD, path, true, m_rules}));
}
