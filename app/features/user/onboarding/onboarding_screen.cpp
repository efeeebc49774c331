#include "features/user/onboarding/onboarding_screen.h"

#include "features/user/auth/entry_form_style.h"
#include "features/user/onboarding/onboarding_controller.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
QLineEdit *field(const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    return edit;
}
} // namespace

OnboardingScreen::OnboardingScreen(QWidget *parent)
    : QWidget(parent), m_controller(new OnboardingController(this)), m_name(field(QStringLiteral("Nome"))),
      m_username(field(QStringLiteral("Username"))), m_month(field(QStringLiteral("Mês"))),
      m_year(field(QStringLiteral("Ano"))), m_submit(new QPushButton(QStringLiteral("Concluir"))), m_error(new QLabel)
{
    setObjectName(QStringLiteral("OnboardingScreen"));
    QVBoxLayout *column = buildEntryCard(this, QStringLiteral("Seu perfil"));
    auto *intro = new QLabel(QStringLiteral("Conte um pouco sobre você para começar."));
    intro->setWordWrap(true);
    m_month->setValidator(new QIntValidator(1, 12, m_month));
    m_year->setValidator(new QIntValidator(1900, 2100, m_year));
    m_submit->setObjectName(QStringLiteral("AuthSubmit"));
    m_submit->setCursor(Qt::PointingHandCursor);
    prepareMessageLabel(m_error, QStringLiteral("AuthError"));

    auto *birth = new QHBoxLayout;
    birth->setSpacing(12);
    birth->addWidget(m_month, 1);
    birth->addWidget(m_year, 2);
    column->addWidget(intro);
    column->addWidget(m_name);
    column->addWidget(m_username);
    auto *birthLabel = new QLabel(QStringLiteral("Nascimento"));
    column->addWidget(birthLabel);
    column->addLayout(birth);
    column->addWidget(m_error);
    column->addSpacing(4);
    column->addWidget(m_submit);

    const auto submit = [this] {
        m_controller->submit(m_name->text(), m_username->text(), m_month->text(), m_year->text());
    };
    connect(m_submit, &QPushButton::clicked, this, submit);
    connect(m_year, &QLineEdit::returnPressed, this, submit);
    connect(m_controller, &OnboardingController::changed, this, &OnboardingScreen::render);
}

void OnboardingScreen::render()
{
    const bool busy = m_controller->isBusy();
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_username), static_cast<QWidget *>(m_month),
                       static_cast<QWidget *>(m_year), static_cast<QWidget *>(m_submit)})
        w->setEnabled(!busy);
    m_submit->setText(busy ? QStringLiteral("Aguarde…") : QStringLiteral("Concluir"));
    m_error->setText(m_controller->errorText());
    m_error->setVisible(!m_controller->errorText().isEmpty());
}

} // namespace kelvra
