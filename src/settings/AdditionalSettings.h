#pragma once

#include "IniFile.h"

#include <QList>
#include <QString>

// The administrator's AdditionalSettings.txt: up to
// twenty quick-start buttons and a redirection of the user data folder.
class AdditionalSettings final
{
public:
    static constexpr int kQuickStartButtons = 20;

    struct QuickStartButton
    {
        int number = 0;        // 1 ... 20
        QString commandTemplate;
        QString bitmapPath;    // QuickStart<n>.bmp beside the file
        bool closeOnStart = true;
    };

    // Reads the file of programFolder; an absent file configures nothing.
    static AdditionalSettings load(const QString &programFolder);
    // Reads the first file found in searchFolders (see ConfigFolders); its
    // quick-start bitmaps lie beside it. The data folder still defaults to programFolder.
    static AdditionalSettings load(const QString &programFolder, const QStringList &searchFolders);
    static AdditionalSettings fromIni(const IniFile &ini, const QString &programFolder,
                                      const QString &fileFolder = {});

    bool exists() const { return m_exists; }
    // Buttons with a template and an existing bitmap; the others stay hidden.
    const QList<QuickStartButton> &quickStartButtons() const { return m_buttons; }

    // The folder for user data files and the text appended to the window
    // caption: FolderLocation when that folder exists, else programFolder.
    QString dataFolder() const { return m_dataFolder; }
    // FolderLocation when that folder exists; empty otherwise.
    QString folderLocation() const { return m_folderLocation; }
    QString captionSuffix() const { return m_captionSuffix; }

private:
    bool m_exists = false;
    QList<QuickStartButton> m_buttons;
    QString m_dataFolder;
    QString m_folderLocation;
    QString m_captionSuffix;
};
