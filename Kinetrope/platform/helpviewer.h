// A window showing an HTML help file, whatever its extension (the player's is
// "Kinetrope.hlp"), with links to other pages of its folder, anchors, and
// web links handed to the desktop's browser.
#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT

  public:
    // A window of its own even with a parent; it is deleted when closed.
    explicit HelpViewer(QWidget *parent = nullptr);

    // Shows the top of the file; false, showing nothing new, when the file
    // cannot be read.
    bool openFile(const QString &path);
    QString fileName() const { return m_file; }

    // Back to the top of the file's first page.
    void showContents();

    // The viewer of that file still open, if any.
    static HelpViewer *find(const QString &path);

  private:
    void updateTitle();

    QString m_file;
    QUrl m_home;
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
};
