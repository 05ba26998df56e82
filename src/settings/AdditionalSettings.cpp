/*
 * Finds AdditionalSettings.txt, reads it as an ini file and turns its [Settings] section into
 * quick-start buttons, a data folder and a caption suffix; load only locates the file, fromIni
 * does the reading, and tests can call fromIni directly with their own IniFile.
 */
#include "AdditionalSettings.h"

#include "ConfigFolders.h"
#include "Folders.h"

#include <QFileInfo>

AdditionalSettings AdditionalSettings::load(const QString &programFolder)
{
    return load(programFolder, {programFolder});
}

AdditionalSettings AdditionalSettings::load(const QString &programFolder, const QStringList &searchFolders)
{
    const QString file = ConfigFolders::find(searchFolders, QStringLiteral("AdditionalSettings.txt"));
    // No file in any folder: a default IniFile stands in, so the data folder is programFolder and
    // no button appears.
    if (file.isEmpty())
        return fromIni(IniFile(), programFolder);
    return fromIni(IniFile::load(file), programFolder, Folders::withTrailingSlash(QFileInfo(file).path()));
}

AdditionalSettings AdditionalSettings::fromIni(const IniFile &ini, const QString &programFolder,
                                               const QString &fileFolder)
{
    const QString bitmapFolder = fileFolder.isEmpty() ? programFolder : fileFolder;
    AdditionalSettings settings;
    settings.m_dataFolder = programFolder;
    settings.m_exists = ini.exists();
    if (!ini.exists())
        return settings;

    const QStringView section = u"Settings";
    for (int n = 1; n <= kQuickStartButtons; ++n) {
        const QString number = QString::number(n);
        const QString command = ini.value(section, QStringLiteral("QuickStart") + number);
        const QString bitmap = bitmapFolder + QStringLiteral("QuickStart") + number + QStringLiteral(".bmp");
        // A button keeps its own number, so with no QuickStart3.bmp the buttons are 1, 2 and 4;
        // CloseOnStart<n> is true when absent.
        if (command.isEmpty() || !QFileInfo::exists(bitmap))
            continue;
        settings.m_buttons.append(
            {n, command, bitmap, ini.boolValue(section, QStringLiteral("CloseOnStart") + number, true)});
    }

    const QString location = ini.value(section, u"FolderLocation");
    if (!location.isEmpty()) {
        const QString folder = Folders::withTrailingSlash(location);
        if (QFileInfo(folder).isDir()) {
            settings.m_dataFolder = folder;
            settings.m_folderLocation = folder;
            // The suffix starts with a space even when Description is empty.
            settings.m_captionSuffix = u' ' + ini.value(section, u"Description");
        } else {
            settings.m_captionSuffix = u' ' + ini.value(section, u"DescriptionLocalUsage");
        }
    }
    return settings;
}
