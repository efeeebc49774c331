#include "features/user/onboarding/onboarding_screen.h"

#include "features/user/auth/entry_form_style.h"
#include "features/user/onboarding/onboarding_completion.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "platform/async/async.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/tokens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kListHeight = 168;
constexpr int kKeyRole = Qt::UserRole;

QLineEdit *textField(const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    return edit;
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("FormSection"));
    return label;
}

QComboBox *choice(const QString &name, const QString &prompt, const QList<OnboardingOption> &options)
{
    auto *box = new QComboBox;
    box->setAccessibleName(name);
    box->addItem(prompt);
    for (const OnboardingOption &o : options)
        box->addItem(o.title + QStringLiteral(" · ") + o.subtitle, o.key);
    return box;
}

QListWidget *checkList(const QString &name)
{
    auto *list = new QListWidget;
    list->setAccessibleName(name);
    list->setFixedHeight(kListHeight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    return list;
}

void addCheckItem(QListWidget *list, const QString &text, const QString &key, bool checked)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(kKeyRole, key);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void selectKey(QComboBox *box, const std::optional<QString> &key)
{
    const int at = key ? box->findData(*key) : -1;
    box->setCurrentIndex(at < 0 ? 0 : at);
}

std::optional<QString> textOrNone(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<int> numberOrNone(const QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString formStyle()
{
    return entryFormStyle()
        + QStringLiteral("QLabel#FormSection { color: %1; font-size: 13px; font-weight: 600; }"
                         "QComboBox, QListWidget { background: %2; color: %1; border: 1px solid %3;"
                         "  border-radius: 12px; padding: 8px 12px; font-size: 13px; }"
                         "QListWidget::item { padding: 4px 2px; }"
                         "QListWidget::indicator { width: 14px; height: 14px; border: 1px solid %4; border-radius: 4px; }"
                         "QListWidget::indicator:checked { background: %5; border-color: %5; }"
                         "QScrollArea { background: transparent; border: none; }")
              .arg(QColor(ui::color::TextPrimary).name(), QColor(ui::color::PageBackground).name(),
                   QColor(ui::color::Hairline).name(), QColor(ui::color::Outline).name(), QColor(ui::color::Gold).name());
}

} // namespace

OnboardingScreen::OnboardingScreen(QWidget *parent)
    : QWidget(parent), m_switcher(new ui::PageSwitcher(0, this)), m_controller(new OnboardingController(m_switcher, this)),
      m_completion(new OnboardingCompletion(this))
{
    setObjectName(QStringLiteral("OnboardingScreen"));
    buildForm();
    m_controller->restoreFromDraft();
    fillFromAnswers();
    connectFields();
    connect(m_controller, &OnboardingController::changed, this, &OnboardingScreen::renderLists);
    connect(m_completion, &OnboardingCompletion::changed, this, &OnboardingScreen::renderCompletion);
    fireAndForget(m_controller->loadStates(), "onboarding states");
    fireAndForget(m_controller->loadOlympics(), "onboarding olympiads");
    renderLists();
}

void OnboardingScreen::buildForm()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    scroll->setWidget(page);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    QVBoxLayout *column = buildEntryCard(page, QStringLiteral("Seu perfil"));
    page->setStyleSheet(formStyle());
    setAutoFillBackground(true);
    setPalette(page->palette());
    auto *intro = new QLabel(QStringLiteral("Conte um pouco sobre você para começar."));
    intro->setWordWrap(true);
    m_name = textField(QStringLiteral("Nome"));
    m_username = textField(QStringLiteral("Username"));
    m_bio = textField(QStringLiteral("Bio (opcional)"));
    m_month = textField(QStringLiteral("Mês"));
    m_year = textField(QStringLiteral("Ano"));
    m_month->setValidator(new QIntValidator(1, 12, m_month));
    m_year->setValidator(new QIntValidator(1900, 2100, m_year));
    m_state = new QComboBox;
    m_state->setAccessibleName(QStringLiteral("Estado"));
    m_olympiads = checkList(QStringLiteral("Competições"));
    m_olympiadsStatus = new QLabel;
    m_olympiadsStatus->setWordWrap(true);
    m_retry = new QPushButton(QStringLiteral("Tentar de novo"));
    m_retry->setObjectName(QStringLiteral("AuthSwitch"));
    m_experience = choice(QStringLiteral("Nível"), QStringLiteral("Escolha seu nível"), OnboardingOptions::experience());
    m_goals = checkList(QStringLiteral("Objetivos"));
    for (const OnboardingOption &o : OnboardingOptions::goals())
        addCheckItem(m_goals, o.title, o.key, false);
    m_dailyTime = choice(QStringLiteral("Meta"), QStringLiteral("Quanto tempo por dia?"), OnboardingOptions::dailyTime());
    m_submit = new QPushButton(QStringLiteral("Concluir"));
    m_submit->setObjectName(QStringLiteral("AuthSubmit"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_error = new QLabel;
    prepareMessageLabel(m_error, QStringLiteral("AuthError"));

    auto *birth = new QHBoxLayout;
    birth->setSpacing(12);
    birth->addWidget(m_month, 1);
    birth->addWidget(m_year, 2);
    column->addWidget(intro);
    column->addWidget(m_name);
    column->addWidget(m_username);
    column->addWidget(m_bio);
    column->addWidget(heading(QStringLiteral("Nascimento")));
    column->addLayout(birth);
    column->addWidget(heading(QStringLiteral("Estado")));
    column->addWidget(m_state);
    column->addWidget(heading(QStringLiteral("Competições")));
    column->addWidget(m_olympiadsStatus);
    column->addWidget(m_retry);
    column->addWidget(m_olympiads);
    column->addWidget(heading(QStringLiteral("Nível")));
    column->addWidget(m_experience);
    column->addWidget(heading(QStringLiteral("Objetivos")));
    column->addWidget(m_goals);
    column->addWidget(heading(QStringLiteral("Meta")));
    column->addWidget(m_dailyTime);
    column->addWidget(m_error);
    column->addSpacing(4);
    column->addWidget(m_submit);
}

void OnboardingScreen::connectFields()
{
    for (QLineEdit *edit : {m_name, m_username, m_bio})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                sendIdentity();
        });
    connect(m_month, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            m_controller->setBirthDate(numberOrNone(m_month), std::nullopt);
    });
    connect(m_year, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            m_controller->setBirthDate(std::nullopt, numberOrNone(m_year));
    });
    connect(m_state, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        const QString code = m_state->itemData(index).toString();
        if (code.isEmpty())
            m_controller->clearState();
        else
            m_controller->setState(m_state->itemText(index), code);
    });
    connect(m_olympiads, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        const bool wanted = item->checkState() == Qt::Checked;
        const QString id = item->data(kKeyRole).toString();
        if (wanted != m_controller->data().selectedOlympics.contains(id) && !m_controller->toggleOlympic(id)) {
            const QSignalBlocker block(m_olympiads);
            item->setCheckState(Qt::Unchecked); // one over the cap
        }
    });
    connect(m_retry, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->loadOlympics(true), "onboarding olympiads"); });
    connect(m_experience, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index > 0)
            m_controller->setExperience(m_experience->itemData(index).toString());
    });
    connect(m_goals, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        const QString key = item->data(kKeyRole).toString();
        if ((item->checkState() == Qt::Checked) != m_controller->data().mainGoals.contains(key))
            m_controller->toggleMainGoal(key);
    });
    connect(m_dailyTime, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index > 0)
            m_controller->setDailyTime(m_dailyTime->itemData(index).toString());
    });
    const auto submit = [this] { m_completion->submit(m_controller->getFinalData()); };
    connect(m_submit, &QPushButton::clicked, this, submit);
}

void OnboardingScreen::sendIdentity()
{
    const auto name = textOrNone(m_name);
    const auto username = textOrNone(m_username);
    // The backend checks the rules; the form only needs both texts.
    m_controller->setNameUsernameAndBio(name, username, textOrNone(m_bio), name && username);
}

void OnboardingScreen::fillFromAnswers()
{
    m_filling = true;
    const OnboardingData &data = m_controller->data();
    m_name->setText(data.name.value_or(QString()));
    m_username->setText(data.username.value_or(QString()));
    m_bio->setText(data.bio.value_or(QString()));
    m_month->setText(data.birthMonth ? QString::number(*data.birthMonth) : QString());
    m_year->setText(data.birthYear ? QString::number(*data.birthYear) : QString());
    selectKey(m_experience, data.experience);
    selectKey(m_dailyTime, data.dailyTime);
    for (int i = 0; i < m_goals->count(); ++i) {
        QListWidgetItem *item = m_goals->item(i);
        item->setCheckState(data.mainGoals.contains(item->data(kKeyRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

// The two lists from the backend, rebuilt when they arrive, with the answers marked.
void OnboardingScreen::renderLists()
{
    m_filling = true;
    const OnboardingData &data = m_controller->data();
    if (m_state->count() != m_controller->states().size() + 1) {
        m_state->clear();
        m_state->addItem(QStringLiteral("Prefiro não dizer"));
        for (const BrazilianState &s : m_controller->states())
            m_state->addItem(s.nome, s.sigla);
    }
    selectKey(m_state, data.stateCode);
    if (m_olympiads->count() != m_controller->olympiads().size()) {
        m_olympiads->clear();
        for (const Olympiad &o : m_controller->olympiads())
            addCheckItem(m_olympiads, o.name, o.id, false);
    }
    for (int i = 0; i < m_olympiads->count(); ++i) {
        QListWidgetItem *item = m_olympiads->item(i);
        item->setCheckState(data.selectedOlympics.contains(item->data(kKeyRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
    const auto &error = m_controller->olympicsError();
    m_olympiadsStatus->setText(m_controller->isLoadingOlympics() ? QStringLiteral("Carregando olimpíadas…")
                                                                 : error.value_or(QStringLiteral("Escolha de 1 a 20.")));
    m_retry->setVisible(error.has_value() && !m_controller->isLoadingOlympics());
    m_filling = false;
}

void OnboardingScreen::renderCompletion()
{
    const bool busy = m_completion->isBusy();
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? QStringLiteral("Aguarde…") : QStringLiteral("Concluir"));
    m_error->setText(m_completion->errorText());
    m_error->setVisible(!m_completion->errorText().isEmpty());
}

} // namespace kelvra

#include "moc_onboarding_screen.cpp"
