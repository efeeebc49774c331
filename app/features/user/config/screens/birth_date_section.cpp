/*
 * Shows the stored birth month and year, with an editor that opens under them. The constructor
 * creates the widgets once and connects them to the controller, which holds the choice and the
 * loading, editing and saving states. Input goes straight to the controller, and its changed
 * signal runs render(), which sets the widgets again from that state. Results of a save or load
 * come back through the message signal as toasts.
 */
#include "features/user/config/screens/birth_date_section.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/config_spinner.h"
#include "features/user/config/controllers/birth_date_controller.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_tile.h"
#include "core/widgets/birth_dropdown.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kBirthHintPx = 12;
constexpr qreal kBirthButtonPx = 13;
constexpr int kBirthSaveHeight = 44;
constexpr int kBirthSpinner = 18;
// Stretch factors for the two lists: of 250 pixels to share, the months get 150 and the years 100,
// as long as no minimum size prevents it.
constexpr int kBirthMonthShare = 3;
constexpr int kBirthYearShare = 2;

QLabel *birthLabel(const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{.px = kBirthHintPx}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Gives the solid style for filled and the outlined one otherwise; the disabled look is the same
// for both. With filled false, %1 becomes transparent, %2 the light accent and %3 a one-pixel
// accent border. The border's own %1 is filled in before the text goes into the outer call.
QString birthButtonStyle(bool filled)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: %3; border-radius: 10px; padding: 6px 14px; }"
                          "QPushButton:disabled { background: %4; color: %5; border: none; }")
        .arg(filled ? ui::color::Accent.color().name() : QStringLiteral("transparent"),
             filled ? ui::color::TextPrimary.color().name() : ui::color::AccentLight.color().name(),
             filled ? QStringLiteral("none") : QStringLiteral("1px solid %1").arg(ui::color::Accent.color().name()),
             ui::color::Hairline.color().name(), ui::color::TextMuted.color().name());
}

QList<QPair<QString, int>> birthMonthItems()
{
    QList<QPair<QString, int>> items;
    const QStringList &names = BirthDateController::monthNames();
    // The value of an item is the month number from 1, while the names are indexed from 0: month 1
    // takes names.at(0), and with twelve names month 12 takes names.at(11).
    for (int m = 1; m <= names.size(); ++m)
        items.append({names.at(m - 1), m});
    return items;
}

QList<QPair<QString, int>> birthYearItems()
{
    QList<QPair<QString, int>> items;
    // The list starts from the current study day's year, read when the section is built.
    for (int year : BirthDateController::yearsFrom(StudyDay::today().year()))
        items.append({QString::number(year), year});
    return items;
}
} // namespace

BirthDateSection::BirthDateSection(QWidget *parent)
    : QWidget(parent), m_controller(new BirthDateController(this)), m_toggle(new QPushButton(QStringLiteral("Alterar"))),
      m_hint(birthLabel(QString(), ui::color::TextMuted)), m_hintBox(new QWidget), m_editor(new QWidget),
      m_month(new BirthDropdown(QStringLiteral("Mês"), birthMonthItems())),
      m_year(new BirthDropdown(QStringLiteral("Ano"), birthYearItems())), m_save(new QPushButton(QStringLiteral("Salvar"))),
      m_saving(new ConfigSpinner(kBirthSpinner, ui::color::TextPrimary))
{
    setObjectName(QStringLiteral("BirthDateSection"));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFont(ui::font(ui::TextStyle{.px = kBirthButtonPx, .weight = ui::FontWeight::SemiBold}));
    m_toggle->setStyleSheet(birthButtonStyle(false));
    connect(m_toggle, &QPushButton::clicked, m_controller, &BirthDateController::toggleEditor);
    // This cannot move to the initialiser list as it stands: m_tile is declared before m_toggle,
    // members are initialised in declaration order, and the tile takes the button as its trailing
    // widget.
    m_tile = new ConfigTile({.icon = config_glyph::Calendar,
                             .iconColor = ui::color::Info.color(),
                             .title = QStringLiteral("Mês e ano"),
                             .subtitle = m_controller->subtitle(),
                             .trailing = m_toggle});

    auto *hintRow = new QVBoxLayout(m_hintBox);
    // The left margin comes from ConfigTile, so the hint follows if the tile's text inset changes.
    hintRow->setContentsMargins(ConfigTile::kTextInset, 0, ui::space::GapLarge, ui::space::Gap);
    hintRow->addWidget(m_hint);

    auto *editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(ui::space::GapLarge, ui::space::Gap, ui::space::GapLarge, ui::space::GapLarge);
    editor->setSpacing(ui::space::Gap);
    auto *lists = new QHBoxLayout;
    lists->setSpacing(ui::space::GapSmall);
    lists->addWidget(m_month, kBirthMonthShare);
    lists->addWidget(m_year, kBirthYearShare);
    editor->addLayout(lists);
    connect(m_month, &BirthDropdown::chosen, m_controller, &BirthDateController::selectMonth);
    connect(m_year, &BirthDropdown::chosen, m_controller, &BirthDateController::selectYear);
    // With a fixed height the button does not shrink or grow when render() swaps its text for the
    // spinner.
    m_save->setFixedHeight(kBirthSaveHeight);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(ui::font(ui::TextStyle{.px = kBirthButtonPx, .weight = ui::FontWeight::SemiBold}));
    m_save->setStyleSheet(birthButtonStyle(true));
    // The layout sits on the button itself, which places the spinner inside it, centred over the
    // spot where the text was.
    auto *saveRow = new QHBoxLayout(m_save);
    saveRow->addWidget(m_saving, 0, Qt::AlignCenter);
    m_saving->hide();
    connect(m_save, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->save(), "birth date save"); });
    editor->addWidget(m_save);
    editor->addWidget(birthLabel(QStringLiteral("Guardamos apenas mês e ano, nunca o dia. Essa informação não aparece no seu "
                                                "perfil e não é mostrada a ninguém."),
                                 ui::color::TextMuted));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ConfigSection(QStringLiteral("Data de nascimento"), {m_tile, m_hintBox, m_editor}));
    connect(m_controller, &BirthDateController::changed, this, &BirthDateSection::render);
    connect(m_controller, &BirthDateController::message, this, [this](bool success, const QString &text) {
        if (success)
            AppMessage::success(this, text);
        else
            AppMessage::error(this, text);
    });
    // Puts the widgets into the controller's initial state before the load begins; without it the
    // editor and an empty hint row would be visible until the first changed signal.
    render();
    fireAndForget(m_controller->load(), "birth date");
}

void BirthDateSection::render()
{
    const BirthDateController &c = *m_controller;
    m_tile->setSubtitle(c.subtitle());
    m_toggle->setVisible(c.showsButton());
    m_toggle->setText(c.isEditorOpen() ? QStringLiteral("Cancelar") : QStringLiteral("Alterar"));
    // While loading, the hint counts as empty. The whole box is hidden for an empty hint, because
    // its bottom margin would otherwise still take up space.
    const QString hint = c.isLoading() ? QString() : c.hint();
    m_hint->setText(hint);
    m_hintBox->setVisible(!hint.isEmpty());
    m_editor->setVisible(c.isEditorOpen());
    // The lists take the controller's choice rather than keeping their own, so a selection it
    // resets or replaces is corrected here.
    m_month->setValue(c.selectedMonth());
    m_year->setValue(c.selectedYear());
    // The lists are locked during a save so that the choice cannot change under it.
    m_month->setEnabled(!c.isSaving());
    m_year->setEnabled(!c.isSaving());
    m_save->setEnabled(c.canSave());
    // The text is cleared during a save because the spinner is drawn in the same place; both
    // return to normal on the first render() after it.
    m_save->setText(c.isSaving() ? QString() : QStringLiteral("Salvar"));
    m_saving->setVisible(c.isSaving());
}

} // namespace kelvra

#include "moc_birth_date_section.cpp"
