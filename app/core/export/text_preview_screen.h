#pragma once
// The full-screen page that shows an exported text or JSON document before the user
// takes it away: the whole content in a terminal-like panel that scrolls between fixed
// bars, copy to the clipboard (with a 2 s "Copiado!") and share as text. It writes no file.

#include "core/export/export_format.h"
#include "platform/ui/text_block.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QTextEdit;

namespace kelvra {

class ExportPageBar;
class PreviewControl;
class TerminalTopBar;

struct TextPreviewRequest {
    QString content{};
    QString fileBaseName{};
    ExportFormat format = ExportFormat::text;
    QString subtitle{};
};

class TextPreviewScreen : public QWidget {
    Q_OBJECT
public:
    TextPreviewScreen(QString content, ExportFormat format, QString subtitle, QString fileBaseName,
                      QWidget *parent = nullptr);
    ~TextPreviewScreen() override;

    // On top of the navigator of context, as a full-screen page; completes when it closes.
    static QCoro::Task<> push(QWidget *context, TextPreviewRequest request);

    [[nodiscard]] bool isJson() const { return m_format == ExportFormat::json; }
    // The base name with ".json" for JSON and ".txt" for every other format.
    [[nodiscard]] QString fileName() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString hint() const;
    [[nodiscard]] bool isCopied() const { return m_copied; }

    [[nodiscard]] QTextEdit *contentView() const { return m_text; }
    [[nodiscard]] PreviewControl *chip() const { return m_chip; }
    [[nodiscard]] PreviewControl *copyButton() const { return m_copyButton; }
    [[nodiscard]] PreviewControl *shareButton() const { return m_shareButton; }
    [[nodiscard]] TerminalTopBar *terminalBar() const { return m_terminalBar; }

    void copy();
    void share();
    void closeScreen();

Q_SIGNALS:
    void copiedChanged(bool copied);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> runCopy(QPointer<TextPreviewScreen> self, QString content);
    static QCoro::Task<> runShare(QString content, QString subject);
    void setCopied(bool copied);
    [[nodiscard]] QRectF hintRect() const;
    [[nodiscard]] QRectF panelRect() const;
    [[nodiscard]] QRectF bottomRect() const;

    QString m_content;
    ExportFormat m_format;
    QString m_fileBaseName;
    bool m_copied = false;
    mutable ui::TextBlock m_hint;

    ExportPageBar *m_bar = nullptr;
    PreviewControl *m_chip = nullptr;
    TerminalTopBar *m_terminalBar = nullptr;
    QTextEdit *m_text = nullptr;
    PreviewControl *m_shareButton = nullptr;
    PreviewControl *m_copyButton = nullptr;
};

} // namespace kelvra
