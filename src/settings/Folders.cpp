/*
 * Adds a trailing slash to folder paths.
 */
#include "Folders.h"

// An empty folder stays empty rather than becoming "/", and a path that already ends in "/" is
// returned unchanged, so calling this twice gives the same result.
QString Folders::withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}
