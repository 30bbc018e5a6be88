// The common dialogs of a player window: open, save, colour and help. The
// window sets the properties, calls one of the Show functions, and reads the
// properties back.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Colour numbers hold red + 256 x green + 65536 x blue; only their three low
// bytes count.
QColor colorFromNumber(int number);
int colorNumber(const QColor &color);

class CommonDialog : public QObject {
    Q_OBJECT

  public:
    // Values of Flags.
    static constexpr int OverwritePrompt = 2;      // save: ask before replacing a file
    static constexpr int HideReadOnly = 4;         // open: the Qt dialog never has that box
    static constexpr int AllowMultiSelect = 0x200; // open: several files at once (FileNames)
    // Values of HelpCommand.
    static constexpr int HelpQuit = 2;     // close the viewer of HelpFile
    static constexpr int HelpContents = 3; // show the top of HelpFile

    // The dialogs are modal to the parent when it is a widget.
    explicit CommonDialog(QObject *parent = nullptr);

    // Kept for the callers that test it; cancelling makes the Show functions
    // return false whatever it holds.
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }

    // Folder the open and save dialogs start in, unless FileName is preset
    // with the full path of an existing folder. Empty or not a folder: the
    // last folder chosen in this run, else the home folder.
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString &folder) { m_initDir = folder; }

    // Empty: "Ouvrir", "Enregistrer sous" or "Couleur".
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }

    int Flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }

    // See dialogfilter.h for the form and for damaged texts.
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }

    // 1 for the first pair of Filter; out of range means the first. After a
    // successful open or save: the pair the user left selected.
    int FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }

    // After a successful open or save: the full path chosen. Preset, it is
    // the name (or full path) the dialog proposes.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    // After a successful open: every file chosen, in the dialog's order
    // (FileName is the first).
    QStringList FileNames() const { return m_fileNames; }

    int Color() const { return m_color; }
    void setColor(int number) { m_color = number; }

    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString &path) { m_helpFile = path; }

    int HelpCommand() const { return m_helpCommand; }
    void setHelpCommand(int command) { m_helpCommand = command; }

    // False when cancelled: FileName and FilterIndex are then unchanged.
    bool ShowOpen();
    bool ShowSave();
    // False when cancelled: Color is then unchanged.
    bool ShowColor();
    // Opens HelpFile in a viewer window at its top, reusing the viewer already
    // open for that file; HelpQuit closes it instead. A file that cannot be
    // read is reported in a message box and opens nothing.
    void ShowHelp();

  private:
    bool showFileDialog(bool save);
    QWidget *parentWidget() const;

    bool m_cancelError = false;
    QString m_initDir;
    QString m_dialogTitle;
    int m_flags = 0;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_fileName;
    QStringList m_fileNames;
    int m_color = 0;
    QString m_helpFile;
    int m_helpCommand = 0;
};
