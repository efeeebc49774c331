#include "features/user/auth/auth_page.h"

#include "core/theme/app_theme.h"
#include "platform/router/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kCardWidth = 380;

QString hex(QRgb rgb)
{
    return QColor::fromRgba(rgb).name();
}

QString pageStyle()
{
    using P = AppPalette;
    return QStringLiteral(
               "#AuthCard { background: %1; border: 1px solid %2; border-radius: 16px; }"
               "QLabel { color: %3; background: transparent; }"
               "QLabel#AuthTitle { color: %4; font-size: 22px; font-weight: 700; }"
               "QLabel#AuthError { color: %5; font-size: 13px; }"
               "QLabel#AuthNotice { color: %6; font-size: 13px; }"
               "QLineEdit { background: %7; color: %4; border: 1px solid %8; border-radius: 12px;"
               "  padding: 12px 14px; font-size: 14px; selection-background-color: %9; }"
               "QLineEdit:focus { border: 1.5px solid %9; }"
               "QPushButton#AuthSubmit { background: %9; color: %4; border: none; border-radius: 12px;"
               "  padding: 14px; font-size: 15px; font-weight: 600; }"
               "QPushButton#AuthSubmit:disabled { background: %2; color: %3; }"
               "QPushButton#AuthSwitch { background: transparent; color: %6; border: none; font-size: 13px; }")
        .arg(hex(P::surface), hex(P::raised), hex(P::secondaryText), hex(P::white), hex(P::error), hex(P::gold),
             hex(P::page), hex(P::outline), hex(P::purple));
}

} // namespace

AuthPage::AuthPage(AuthMode mode, QWidget *parent)
    : QWidget(parent), m_controller(new AuthController(mode, this)), m_email(new QLineEdit),
      m_password(new QLineEdit), m_submit(new QPushButton), m_switch(new QPushButton), m_error(new QLabel),
      m_notice(new QLabel)
{
    setObjectName(QStringLiteral("AuthPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(AppPalette::page));
    setPalette(pal);
    setStyleSheet(pageStyle());

    const bool login = mode == AuthMode::login;
    auto *card = new QWidget;
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    card->setObjectName(QStringLiteral("AuthCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMaximumWidth(kCardWidth);

    auto *title = new QLabel(login ? QStringLiteral("Entrar") : QStringLiteral("Criar conta"));
    title->setObjectName(QStringLiteral("AuthTitle"));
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
    for (QLabel *label : {m_error, m_notice}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->hide();
    }
    m_error->setObjectName(QStringLiteral("AuthError"));
    m_notice->setObjectName(QStringLiteral("AuthNotice"));

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(12);
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addWidget(m_error);
    column->addWidget(m_notice);
    column->addSpacing(4);
    column->addWidget(m_submit);
    column->addWidget(m_switch, 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100); // as wide as it may be, up to its cap, centred
    row->addStretch(1);
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();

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
