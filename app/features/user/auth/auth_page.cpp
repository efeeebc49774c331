#include "features/user/auth/auth_page.h"

#include "features/user/auth/entry_form_style.h"
#include "platform/router/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {


AuthPage::AuthPage(AuthMode mode, QWidget *parent)
    : QWidget(parent), m_controller(new AuthController(mode, this)), m_email(new QLineEdit),
      m_password(new QLineEdit), m_submit(new QPushButton), m_switch(new QPushButton), m_error(new QLabel),
      m_notice(new QLabel)
{
    setObjectName(QStringLiteral("AuthPage"));
    const bool login = mode == AuthMode::login;
    QVBoxLayout *column = buildEntryCard(this, login ? QStringLiteral("Entrar") : QStringLiteral("Criar conta"));
    m_email->setPlaceholderText(QStringLiteral("E-mail"));
    m_email->setAccessibleName(QStringLiteral("E-mail"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password->setPlaceholderText(QStringLiteral("Senha"));
    m_password->setAccessibleName(QStringLiteral("Senha"));
    m_password->setEchoMode(QLineEdit::Password);
    m_submit->setObjectName(QStringLiteral("AuthSubmit"));
    m_submit->setText(login ? QStringLiteral("Entrar") : QStringLiteral("Criar conta"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setDefault(true);
    m_switch->setObjectName(QStringLiteral("AuthSwitch"));
    m_switch->setText(login ? QStringLiteral("Ainda não tem conta? Criar conta") : QStringLiteral("Já tem conta? Entrar"));
    m_switch->setCursor(Qt::PointingHandCursor);
    prepareMessageLabel(m_error, QStringLiteral("AuthError"));
    prepareMessageLabel(m_notice, QStringLiteral("AuthNotice"));

    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addWidget(m_error);
    column->addWidget(m_notice);
    column->addSpacing(4);
    column->addWidget(m_submit);
    column->addWidget(m_switch, 0, Qt::AlignHCenter);

    const auto submit = [this] { m_controller->submit(m_email->text(), m_password->text()); };
    connect(m_submit, &QPushButton::clicked, this, submit);
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, submit);
    connect(m_switch, &QPushButton::clicked, this, [this, login] {
        if (Router *router = Router::of(this))
            router->go(login ? QStringLiteral("/auth/signup") : QStringLiteral("/auth"));
    });
    connect(m_controller, &AuthController::changed, this, &AuthPage::render);
}

void AuthPage::render()
{
    const bool busy = m_controller->isBusy();
    m_submit->setEnabled(!busy);
    m_email->setEnabled(!busy);
    m_password->setEnabled(!busy);
    if (busy)
        m_submit->setText(QStringLiteral("Aguarde…"));
    else
        m_submit->setText(m_controller->mode() == AuthMode::login ? QStringLiteral("Entrar") : QStringLiteral("Criar conta"));
    m_error->setText(m_controller->errorText());
    m_error->setVisible(!m_controller->errorText().isEmpty());
    m_notice->setText(m_controller->noticeText());
    m_notice->setVisible(!m_controller->noticeText().isEmpty());
}

} // namespace kelvra

#include "moc_auth_page.cpp"
