#pragma once
// Writing to support: a subject and a message handed to the student's mail program as a
// "mailto:" link to the support address; nothing is sent by the application. Below
// 700 px a bottom sheet (a drop-down of subjects, a four-line field, "Enviar por e-mail"),
// from 700 px a desktop dialog (subject chips, a seven-to-twelve-line field, "Cancelar"
// and "Enviar por e-mail"). The checks run only when sending and their messages stay
// until the next attempt; the message takes at most 500 characters. A send closes the
// form and shows "Abrindo seu app de e-mail..." on the page beneath. A new form starts
// empty each time; closing it in any way drops what was typed.

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class ConfigController;

class SupportBottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMessage = 500;
    static constexpr int kSheetMaxWidth = 520;
    static constexpr int kDialogMaxWidth = 600;

    // The controller gives the signed-in user at send time; none reads as signed out.
    static QCoro::Task<> present(QWidget *context, QPointer<ConfigController> controller);

    SupportBottomSheet(bool dialog, QPointer<ConfigController> controller, QWidget *parent = nullptr);

    [[nodiscard]] static QStringList subjects();
    // The mail as the send steps build it.
    [[nodiscard]] static QString mailSubject(const std::optional<QString> &subject);
    [[nodiscard]] static QString mailBody(const QString &message, const std::optional<QString> &userId,
                                          const std::optional<QString> &email);
    [[nodiscard]] static QString mailLink(const QString &address, const QString &subject, const QString &body);

    [[nodiscard]] bool isDialog() const { return m_dialog; }
    [[nodiscard]] QPlainTextEdit *messageField() const { return m_message; }
    [[nodiscard]] QComboBox *subjectList() const { return m_subjectList; }
    [[nodiscard]] QList<QPushButton *> subjectChips() const { return m_chips; }
    [[nodiscard]] QPushButton *sendButton() const { return m_send; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QLabel *subjectError() const { return m_subjectError; }
    [[nodiscard]] QLabel *messageError() const { return m_messageError; }
    [[nodiscard]] std::optional<QString> subject() const { return m_subject; }
    void chooseSubject(int index);
    void send();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void capMessage();
    void closeSelf();

    bool m_dialog;
    QPointer<ConfigController> m_controller;
    std::optional<QString> m_subject;
    QComboBox *m_subjectList = nullptr;
    QList<QPushButton *> m_chips;
    QPlainTextEdit *m_message = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_subjectError = nullptr;
    QLabel *m_messageError = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace kelvra
