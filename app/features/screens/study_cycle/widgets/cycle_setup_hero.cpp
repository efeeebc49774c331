/*
 * Builds the guide shown before a cycle can be used, and rearranges it as its width changes. The
 * setup step and the building flag choose the texts, icon and action through separate functions,
 * and in each of them building wins over the step, so the button's label, icon and effect belong
 * together. The constructor creates the widgets once and lists those that follow the alignment in
 * m_alignables. After that arrange, called from resizeEvent, only moves them between the two
 * layouts and resizes the wheel. The button row is placed by its own geometry code, outside Qt's
 * layouts.
 */
#include "features/screens/study_cycle/widgets/cycle_setup_hero.h"

#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/home/cycle_study_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kSetupPlaceholders = 12;
constexpr qreal kSetupWheelWide = 200;
constexpr qreal kSetupWheelShare = 0.55;
constexpr qreal kSetupWheelMin = 150;
constexpr qreal kSetupWheelMax = 200;
constexpr qreal kSetupCenterIcon = 40;
constexpr qreal kSetupPanelPadding = 22;
constexpr qreal kChipFillOpacity = 0.18;
constexpr qreal kConnectorLitOpacity = 0.6;
constexpr int kConnectorWidth = 18;
constexpr int kConnectorHeight = 2;
constexpr qreal kChipCircle = 22;

// The short line between two chips.
class StepConnector : public QWidget {
public:
    // The fixed size keeps the chip row from stretching the line when there is room to spare.
    explicit StepConnector(bool lit) : m_lit(lit) { setFixedSize(kConnectorWidth, kConnectorHeight); }
    [[nodiscard]] bool lit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QColor c = m_lit ? QColor(cyclehome::Gold) : QColor(cyclehome::GhostBorder);
        if (m_lit)
            c.setAlphaF(kConnectorLitOpacity);
        p.fillRect(rect(), c);
    }

private:
    bool m_lit;
};

// The wheel's middle: the gold icon centred in the inner square the wheel gives it.
QWidget *setupWheelCenter(char32_t glyph)
{
    // The widget is returned without a parent, so the caller of the builder has to take it over.
    auto *center = new QWidget;
    auto *box = new QVBoxLayout(center);
    box->setContentsMargins(0, 0, 0, 0);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{glyph, kSetupCenterIcon, cyclehome::Gold});
    icon->setFixedSize(int(kSetupCenterIcon), int(kSetupCenterIcon));
    box->addWidget(icon, 0, Qt::AlignCenter);
    return center;
}

char32_t setupButtonIcon(StudyCycleSetupStep step, bool building)
{
    if (building)
        return cyclehome::glyph::RefreshCw;
    switch (step) {
    case StudyCycleSetupStep::noGroup: return cyclehome::glyph::GraduationCap;
    case StudyCycleSetupStep::noSubject: return cyclehome::glyph::Plus;
    case StudyCycleSetupStep::noAvailability: return cyclehome::glyph::Clock;
    default: return cyclehome::glyph::Play;
    }
}

CycleHomeActions::Action setupMainAction(const CycleSetupHeroInput &in)
{
    // While building, the button reloads whatever the step is, matching the «Recarregar» label
    // that texts gives.
    if (in.building)
        return in.onReload;
    switch (in.step) {
    case StudyCycleSetupStep::noGroup: return in.onCreateGroup;
    case StudyCycleSetupStep::noSubject: return in.onAddContent;
    case StudyCycleSetupStep::noAvailability: return in.onSetWindows;
    default: return in.onReload;
    }
}

// The main button and "Como funciona?" on one line when they fit, else one under the
// other; aligned to the start or centred.
class SetupButtonRow : public QWidget {
public:
    SetupButtonRow(QWidget *first, QWidget *second) : m_first(first), m_second(second)
    {
        // The row owns both buttons but has no layout for them; place() sets their geometry. The
        // height-for-width policy makes the surrounding column ask heightForWidth, so it reserves
        // a second line when the buttons wrap.
        first->setParent(this);
        second->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setCentred(bool centred)
    {
        m_centred = centred;
        place();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        // Must use the same fits() test as place(), or the reserved height would not match the
        // lines drawn. Buttons 44 and 36 high need 44 on one line, and 80 plus the gap when
        // stacked.
        return fits(w) ? std::max(a.height(), b.height()) : a.height() + ui::space::Px8 + b.height();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        // The preferred size is the one-line form; the stacked form comes only from a width too
        // small for it.
        return QSize(a.width() + ui::space::Px8 + b.width(), std::max(a.height(), b.height()));
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // The wider button alone sets the minimum width, since the two may stack. The height
        // depends on the current width, which is why place() has to announce a change.
        return QSize(std::max(m_first->minimumSizeHint().width(), m_second->minimumSizeHint().width()), heightForWidth(width()));
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    [[nodiscard]] bool fits(int w) const
    {
        // Hints 180 and 120 wide fit from 300 plus the gap, that exact width included.
        return m_first->sizeHint().width() + ui::space::Px8 + m_second->sizeHint().width() <= w;
    }
    void place()
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        const int w = width();
        if (fits(w)) {
            const int total = a.width() + ui::space::Px8 + b.width();
            // Centring moves the pair as one group. Each button is then centred vertically on the
            // taller one.
            const int x = m_centred ? (w - total) / 2 : 0;
            const int h = std::max(a.height(), b.height());
            m_first->setGeometry(x, (h - a.height()) / 2, a.width(), a.height());
            m_second->setGeometry(x + a.width() + ui::space::Px8, (h - b.height()) / 2, b.width(), b.height());
        } else {
            // When stacked, a button wider than the row is cut to the row's width, so x never goes
            // below 0 when centred.
            const int aw = std::min(a.width(), w);
            const int bw = std::min(b.width(), w);
            m_first->setGeometry(m_centred ? (w - aw) / 2 : 0, 0, aw, a.height());
            m_second->setGeometry(m_centred ? (w - bw) / 2 : 0, a.height() + ui::space::Px8, bw, b.height());
        }
        // The minimum height follows the width just applied, so the parent layout must drop the
        // sizes it has cached.
        updateGeometry();
    }

    QWidget *m_first;
    QWidget *m_second;
    bool m_centred = false;
};

} // namespace

CycleSetupTexts CycleSetupHero::texts(StudyCycleSetupStep step, bool building)
{
    if (building)
        return {QStringLiteral("Montando sua rodada"),
                QStringLiteral("Você mexeu no ciclo e a fila está sendo refeita. Se nada aparecer, confira se o seu tempo comporta pelo menos um bloco."),
                QStringLiteral("Recarregar")};
    switch (step) {
    case StudyCycleSetupStep::noSubject:
        return {QStringLiteral("Falta pôr as matérias"),
                QStringLiteral("Seu ciclo está vazio. Só as matérias já bastam para a roda girar; os conteúdos você adiciona quando quiser."),
                QStringLiteral("Adicionar matérias")};
    case StudyCycleSetupStep::noAvailability:
        return {QStringLiteral("Quanto tempo você tem?"),
                QStringLiteral("Diga seus horários de estudo e o ciclo monta a rodada e a agenda de cada dia, do tamanho do seu tempo."),
                QStringLiteral("Definir meus horários")};
    default:
        return {QStringLiteral("Monte seu ciclo de estudos"),
                QStringLiteral("Escolha sua prova (ENEM, OBMEP, OBA…) e o ciclo já nasce com as matérias e conteúdos que mais caem. Você ajusta depois."),
                QStringLiteral("Escolher minha prova")};
    }
}

int CycleSetupHero::currentStepIndex(StudyCycleSetupStep step)
{
    return step == StudyCycleSetupStep::noAvailability ? 1 : 0;
}

CycleStepChip::CycleStepChip(const Responsive &r, int number, const QString &label, bool done, bool active, QWidget *parent)
    : QWidget(parent), m_number(number), m_done(done), m_active(active), m_circle(r.space(kChipCircle)), m_text(label),
      m_font(cyclehome::font(r, 11, active ? ui::FontWeight::Bold : ui::FontWeight::Regular)), m_iconSize(r.icon(12))
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    // The state is drawn only by colour and icon, so the accessible name spells it out, as in «2.
    // Seu tempo (agora)». Done wins if both flags are set, as it does in chipColor().
    setAccessibleName(QString::number(number) + QStringLiteral(". ") + label
                      + (done ? QStringLiteral(" (feito)") : active ? QStringLiteral(" (agora)") : QString()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CycleStepChip::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    // Rounded up, because the policy is Fixed and a fraction lost here would clip the label's last
    // letter. The gap after the circle must match the text offset in paintEvent.
    return QSize(int(std::ceil(m_circle + ui::space::Px6 + fm.horizontalAdvance(m_text))), int(std::ceil(std::max(m_circle, fm.height()))));
}

QColor CycleStepChip::chipColor() const
{
    return m_done ? QColor(cyclehome::Green) : m_active ? QColor(cyclehome::Gold) : QColor(cyclehome::GreyDim);
}

void CycleStepChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = chipColor();
    // The 1.5 pen reaches 0.75 to each side of the ellipse. With the inset, a circle of 22 is
    // drawn 20.5 across and its outer edge measures exactly 22.
    const QRectF circle(0.75, (height() - m_circle) / 2.0 + 0.75, m_circle - 1.5, m_circle - 1.5);
    QColor fill = c;
    fill.setAlphaF(kChipFillOpacity);
    // A chip still to come is an outline only; the done and the current one get a faint fill of
    // their own colour.
    p.setBrush(m_done || m_active ? fill : QColor(Qt::transparent));
    p.setPen(QPen(c, 1.5));
    p.drawEllipse(circle);
    p.setFont(m_font);
    p.setPen(m_active ? QColor(cyclehome::White) : c);
    p.drawText(QRectF(m_circle + ui::space::Px6, 0, width() - m_circle - ui::space::Px6, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
    if (m_done) {
        ui::IconGlyph{cyclehome::glyph::Check, m_iconSize, c}.paint(
            p, QRectF(circle.center().x() - m_iconSize / 2, circle.center().y() - m_iconSize / 2, m_iconSize, m_iconSize));
        // The check takes the number's place, so a done chip stops here.
        return;
    }
    QFont f = m_font;
    // Half the circle's size, but at least 9 pixels: a circle of 22 gives 11.
    f.setPixelSize(std::max(9, int(std::round(m_circle * 0.5))));
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(circle, Qt::AlignCenter, QString::number(m_number));
}

CycleSetupHero::CycleSetupHero(const Responsive &r, CycleSetupHeroInput input, QWidget *parent)
    : QWidget(parent), m_r(r), m_input(std::move(input))
{
    // Reads m_input, because input was moved from in the initialiser list.
    const CycleSetupTexts t = texts(m_input.step, m_input.building);
    const bool building = m_input.building;

    CycleWheelInput wheelInput;
    wheelInput.size = kSetupWheelWide;
    wheelInput.placeholderCount = kSetupPlaceholders;
    const char32_t centerGlyph = building ? cyclehome::glyph::Loader : cyclehome::glyph::Orbit;
    // The glyph is captured by value, since the wheel may call the builder after the constructor
    // has returned. The block argument is ignored: the icon does not depend on any focus.
    wheelInput.centerBuilder = [centerGlyph](const StudyBlock *) { return setupWheelCenter(centerGlyph); };
    m_wheel = new CycleWheel(std::move(wheelInput));
    // Must equal the size just given to the wheel; arrange compares against it to decide whether
    // the wheel needs a new input.
    m_wheelSize = int(kSetupWheelWide);

    m_texts = new QWidget;
    auto *column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(r.space(ui::space::Px10))));
    auto *title = new ui::TextBlockView(t.title, cyclehome::textStyle(r, 22, ui::FontWeight::ExtraBold), cyclehome::White, 0);
    auto *text = new ui::TextBlockView(t.text, cyclehome::textStyle(r, 13.5, ui::FontWeight::Regular), cyclehome::Grey, 0);
    column->addWidget(title);
    column->addWidget(text);
    // The order matters: arrange takes the last entry to be the button row, so anything added
    // later has to go before it.
    m_alignables = {title, text};

    if (!building) {
        auto *chips = new QWidget;
        // Ignored leaves the chips' width out of the column's minimum, so three long labels can't
        // force the whole card wider than its place.
        chips->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_chipRow = new QHBoxLayout(chips);
        m_chipRow->setContentsMargins(0, ui::space::Px4, 0, ui::space::Px4);
        m_chipRow->setSpacing(ui::space::Px6);
        // Chips below this index are done and the one at it is active. For noAvailability it is 1:
        // «Sua prova» is done, «Seu tempo» is active and «Estudar» is still to come.
        const int current = currentStepIndex(m_input.step);
        const QStringList labels{QStringLiteral("Sua prova"), QStringLiteral("Seu tempo"), QStringLiteral("Estudar")};
        for (int i = 0; i < labels.size(); ++i) {
            // A connector is lit when the chip to its right has been reached. With current at 1
            // the first line is lit and the second is not; with 0 neither is.
            if (i > 0)
                m_chipRow->addWidget(new StepConnector(current >= i), 0, Qt::AlignVCenter);
            auto *chip = new CycleStepChip(r, i + 1, labels.at(i), i < current, i == current);
            m_chips.append(chip);
            m_chipRow->addWidget(chip, 0, Qt::AlignVCenter);
        }
        column->addWidget(chips);
        m_alignables.append(chips);
    }

    const CycleHomeActions::Action main = setupMainAction(m_input);
    auto *buttons = new SetupButtonRow(
        new CycleStudyButton(r, t.button, setupButtonIcon(m_input.step, building), [main] { runCycleAction(main); }),
        CycleButton::text(r, QStringLiteral("Como funciona?"), cyclehome::Grey, [how = m_input.onHowItWorks] { runCycleAction(how); }));
    column->addWidget(buttons);
    m_alignables.append(buttons);

    auto *inner = new QWidget;
    m_main = new QBoxLayout(QBoxLayout::LeftToRight, inner);
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->setSpacing(int(std::round(r.space(ui::space::Px24))));
    const int pad = int(std::round(r.space(kSetupPanelPadding)));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CyclePanel(inner, CyclePanelStyle{QMargins(pad, pad, pad, pad), std::nullopt, std::nullopt, true}));
    // No width is known yet, so this starts stacked with the smallest wheel. It also puts the
    // wheel and the texts into the panel for the first time; the first resize corrects the form.
    arrange(false, 0);
}

void CycleSetupHero::arrange(bool sideBySide, int width)
{
    // The share is taken of the hero's full width, panel padding included. When stacked, 250 gives
    // 138 and is raised to 150, 300 gives 165, and 400 gives 220 and is cut to 200.
    const int wheelSize = sideBySide ? int(kSetupWheelWide) : int(std::clamp(std::round(width * kSetupWheelShare), kSetupWheelMin, kSetupWheelMax));
    // Resizes come often, and most leave both the form and the wheel's size as they are.
    // m_arranged lets the very first call through whatever the fields hold.
    if (m_arranged && sideBySide == m_sideBySide && wheelSize == m_wheelSize)
        return;
    m_arranged = true;
    m_sideBySide = sideBySide;
    // The wheel is kept and gets a complete new input, so the placeholders and centre builder have
    // to be set again, the same as in the constructor.
    if (wheelSize != m_wheelSize) {
        m_wheelSize = wheelSize;
        CycleWheelInput in;
        in.size = wheelSize;
        in.placeholderCount = kSetupPlaceholders;
        const char32_t centerGlyph = m_input.building ? cyclehome::glyph::Loader : cyclehome::glyph::Orbit;
        in.centerBuilder = [centerGlyph](const StudyBlock *) { return setupWheelCenter(centerGlyph); };
        m_wheel->setInput(std::move(in));
    }
    // Deleting a layout item does not delete its widget, so the wheel and the texts survive and
    // are added again below in the new direction.
    while (QLayoutItem *item = m_main->takeAt(0))
        delete item;
    m_main->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_main->addWidget(m_wheel, 0, sideBySide ? Qt::AlignVCenter : Qt::AlignHCenter);
    // No alignment when stacked lets the texts fill the full width and wrap there; beside the
    // wheel they are only centred vertically.
    m_main->addWidget(m_texts, 1, sideBySide ? Qt::AlignVCenter : Qt::Alignment());
    const Qt::Alignment align = sideBySide ? Qt::AlignLeft : Qt::AlignHCenter;
    auto *column = static_cast<QVBoxLayout *>(m_texts->layout());
    for (QWidget *w : m_alignables) {
        // Text blocks align their own lines and keep the full width, while the chip row is moved
        // as a whole by the column. The button row is skipped here because it centres its buttons
        // itself.
        if (auto *tb = qobject_cast<ui::TextBlockView *>(w))
            tb->setAlignment(align);
        else if (w != m_alignables.last())
            column->setAlignment(w, align);
    }
    static_cast<SetupButtonRow *>(m_alignables.last())->setCentred(!sideBySide);
}

void CycleSetupHero::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width() >= kSideBySideFrom, width());
}

} // namespace kelvra

#include "moc_cycle_setup_hero.cpp"
