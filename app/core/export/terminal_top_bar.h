#pragma once
// The top bar of the text preview's terminal panel: three window dots, the file name in
// grey monospace (one line, ellipsis) and the copy glyph at the right.

#include <QWidget>

namespace kelvra {

class PreviewControl;

class TerminalTopBar : public QWidget {
    Q_OBJECT
public:
    TerminalTopBar(QString fileName, QColor accent, QWidget *parent = nullptr);

    [[nodiscard]] PreviewControl *copyControl() const { return m_copy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_fileName;
    PreviewControl *m_copy = nullptr;
};

} // namespace kelvra
