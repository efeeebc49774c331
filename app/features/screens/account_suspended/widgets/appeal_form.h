#pragma once
// The appeal form, top to bottom (scrolling when needed): a drag handle in sheet mode, the
// heading, three tips, the text field (5 to 10 lines, at most 2000 characters typed, gold
// border while focused, disabled while sending) with its counter of the trimmed text
// (brighter from 30), the error line, and "Enviar apelação", enabled for 30 to 2000
// trimmed characters while nothing is being sent. A success runs onSent; an error keeps
// the typed text and shows why.
//
//   ═══                          (sheet mode)
//   ⚖ Fazer apelação
//   • tip  • tip  • tip
//   ╭──────────────────────────╮
//   │ text…                    │
//   ╰──────────────────────────╯
//                         n/2000
//   error line (red)
//   [ ➤ Enviar apelação       ]

#include "features/screens/account_suspended/appeal_sheet.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QScrollArea;

namespace kelvra {

class MaintenanceButton;
namespace ui {
class TextBlockView;
}

class AppealForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinChars = 30;
    static constexpr int kMaxChars = 2000;

    AppealForm(bool sheetMode, AppealSubmit submit, QWidget *parent = nullptr);

    std::function<void()> onSent;

    [[nodiscard]] bool sheetMode() const { return m_sheetMode; }
    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    [[nodiscard]] MaintenanceButton *sendButton() const { return m_send; }
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] bool counterBright() const;
    // Empty while no error is shown.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool sending() const { return m_sending; }

    [[nodiscard]] static QString messageFor(AppealSubmitError error);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void edited();
    void refresh();
    void fitLines();
    void send();
    QCoro::Task<> doSend(QString text);
    [[nodiscard]] int trimmedLength() const;

    bool m_sheetMode;
    AppealSubmit m_submit;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    ui::TextBlockView *m_counter = nullptr;
    ui::TextBlockView *m_error = nullptr;
    MaintenanceButton *m_send = nullptr;
    bool m_sending = false;
    bool m_cutting = false;
};

} // namespace kelvra
