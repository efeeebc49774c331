/*
 * Leads the student through the questions asked before a library cycle becomes their own: the
 * difficulty of each subject, the topics already known, then the name and the routine. The answers
 * live in the members of LibraryInstallFlow, not in the widgets. Most changes go through a setter
 * that updates a member and calls rebuild(), which discards the whole view and draws it again from
 * the members. next() walks m_steps and, on the last one, starts install(), which hands choices()
 * to the installer callback and waits for it. Success leaves through onDone, a failure returns to
 * the confirm step with an error, and back() on the first step leaves through onBack.
 */
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"

#include "core/widgets/custom_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_scroll.h"
#include "features/screens/study_cycle/widgets/library/library_kit.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kInstallGlyphBack = 0xE048;
constexpr char32_t kInstallGlyphForward = 0xE049; // arrow-right
constexpr char32_t kInstallGlyphCheck = 0xE06C;
constexpr char32_t kInstallGlyphChevron = 0xE06D;
constexpr char32_t kInstallGlyphSize = 0xE529;
constexpr char32_t kInstallGlyphDifficulty = 0xE191;
constexpr char32_t kInstallGlyphReview = 0xE226;
constexpr char32_t kInstallGlyphInfo = 0xE1F6;
constexpr ui::Rgba kBandEasy{0xFF5FD39A};
constexpr ui::Rgba kBandMid{0xFFECC855};
constexpr ui::Rgba kBandHard{0xFFD66BFF};
// Width limit of a step's page before scaling; rebuild() passes it through r.space().
constexpr int kInstallPageMaxWidth = 620;
// Kept as UTF-8 bytes, so it has to be read with QString::fromUtf8(). It is the text used when a
// failed outcome brings no message of its own.
const char kInstallFailed[] = "Não deu para criar o ciclo.";

// Splits the scale into three bands: 1 to 3 easy, 4 to 6 middle, 7 and above hard.
ui::Rgba bandOf(int n)
{
    return n <= 3 ? kBandEasy : (n <= 6 ? kBandMid : kBandHard);
}

// One of the ten numbered cells of a subject's difficulty row.
class DifficultyCell : public ui::Pressable {
public:
    // Both flags are fixed for the life of the cell: a new choice does not update it, rebuild()
    // makes new cells. The expanding width lets the ten cells share the row, and the minimum keeps
    // the number readable on a narrow one.
    DifficultyCell(const Responsive &r, int number, bool selected, bool isDefault)
        : m_r(r), m_number(number), m_selected(selected), m_default(isDefault)
    {
        setObjectName(QStringLiteral("library-difficulty-%1").arg(number));
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Dificuldade %1").arg(number));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(int(r.space(38)));
        setMinimumWidth(int(r.space(22)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] bool isDefault() const { return m_default; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor band = bandOf(m_number);
        // The pen is centred on the outline, so a 1.5 wide border reaches 0.75 beyond the box.
        // Drawing 1 inside the widget keeps it from being clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // The chosen cell takes the colour of its band, as a 28% tint with a full border; the
        // others stay neutral, so the row shows a single coloured cell.
        if (m_selected) {
            p.setBrush(bandOf(m_number).withAlpha(0.28).color());
            p.setPen(QPen(band, 1.5));
        } else {
            p.setBrush(QColor(ui::color::PageBackground));
            p.setPen(QPen(QColor(ui::color::Hairline), 1));
        }
        p.drawRoundedRect(box, ui::radius::Px8, ui::radius::Px8);
        QFont f = ui::font(libText(m_r, 13, m_selected ? ui::FontWeight::Bold : ui::FontWeight::Medium));
        p.setFont(f);
        p.setPen(m_selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextMuted));
        p.drawText(box, Qt::AlignCenter, QString::number(m_number));
        // A 4 wide dot marks the author's value, from 8 to 4 above the lower edge of the box. It
        // does not depend on the selection, so the same cell can be both chosen and dotted.
        if (m_default) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(ui::color::Gold));
            p.drawEllipse(QRectF(box.center().x() - 2, box.bottom() - 8, 4, 4));
        }
    }

private:
    Responsive m_r;
    int m_number;
    bool m_selected;
    bool m_default;
};

// A check box drawn empty, undecided or checked; a press calls onPressed.
class TriCheck : public ui::Pressable {
public:
    // The side comes already scaled from the caller and is cut to a whole number. The state is
    // fixed here; a press changes the flow's data, and rebuild() creates a new box.
    TriCheck(Qt::CheckState state, qreal side) : m_state(state)
    {
        ui::setAccessibleRole(this, QAccessible::CheckBox);
        setFixedSize(int(side), int(side));
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] Qt::CheckState state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Only the empty state is an outline, so it is finished here; the checked and undecided
        // states share the filled box below.
        if (m_state == Qt::Unchecked) {
            p.setPen(QPen(QColor(ui::color::TextMuted), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 4, 4);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ui::color::Success));
        p.drawRoundedRect(box, 4, 4);
        // With a side of 20 the box is 18 wide: the check glyph is drawn at 14.4, and the
        // undecided dash is 10 wide, 4 in from each side, and 2 high.
        if (m_state == Qt::Checked) {
            ui::IconGlyph{kInstallGlyphCheck, box.width() * 0.8, QColor(ui::color::TextPrimary)}.paint(p, box.adjusted(1, 1, -1, -1));
        } else {
            p.setBrush(QColor(ui::color::TextPrimary));
            p.drawRoundedRect(QRectF(box.left() + 4, box.center().y() - 1, box.width() - 8, 2), 1, 1);
        }
    }

private:
    Qt::CheckState m_state;
};

// A row that calls onPressed anywhere on it.
class TapRow : public ui::Pressable {
public:
    TapRow() { setCursor(Qt::PointingHandCursor); }
};

// The step counter's segments: the ones up to the current step in the accent.
class StepBar : public QWidget {
public:
    // count must be at least 1, since the painting divides by it. rebuild() creates the bar only
    // for two steps or more.
    StepBar(int count, int current, int height) : m_count(count), m_current(current) { setFixedHeight(height); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal gap = 4;
        // The gaps are taken off before the width is shared. At a width of 308 with 3 steps, each
        // segment is (308 - 8) / 3 = 100 wide and they start at 0, 104 and 208.
        const qreal w = (width() - gap * (m_count - 1)) / m_count;
        for (int i = 0; i < m_count; ++i) {
            // current counts from zero and is included, so the first step already shows one lit
            // segment.
            p.setBrush(QColor(i <= m_current ? ui::color::Accent : ui::color::Hairline));
            p.drawRoundedRect(QRectF(i * (w + gap), 0, w, height()), height() / 2.0, height() / 2.0);
        }
    }

private:
    int m_count;
    int m_current;
};

QWidget *installStepTitle(const Responsive &r, const QString &title, const QString &text)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, int(r.space(14)));
    col->setSpacing(int(r.space(4)));
    col->addWidget(libLabel(r, title, 18, ui::color::TextPrimary, ui::FontWeight::Bold));
    col->addWidget(libLabel(r, text, 12.5, ui::color::TextBody, ui::FontWeight::Regular, 0, 1.4));
    return box;
}

// The text is also set as the accessible name of the row, so the row itself carries its meaning
// and not just the label inside it.
QWidget *summaryLine(const Responsive &r, char32_t glyph, const QString &text)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("LibrarySummaryLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, int(r.space(4)), 0, int(r.space(4)));
    row->setSpacing(int(r.space(10)));
    row->addWidget(libIcon(r, glyph, 16, ui::color::TextMuted));
    row->addWidget(libLabel(r, text, 13, ui::color::TextBody), 1);
    line->setAccessibleName(text);
    return line;
}

} // namespace

// Settles which steps this item needs before anything is drawn. A list gets no difficulty step, an
// item without topics gets no known step, and confirm is always added, so m_steps is never empty.
// A list with topics thus has two steps, known and confirm. rebuild() must come last, because it
// reads the steps, the difficulties and the name.
LibraryInstallFlow::LibraryInstallFlow(const Responsive &r, LibraryItemDetail detail, LibraryInstaller onInstall,
                                       std::function<void()> onBack, std::function<void(QString)> onDone, QWidget *parent)
    : QWidget(parent), m_r(r), m_detail(std::move(detail)), m_onInstall(std::move(onInstall)), m_onBack(std::move(onBack)),
      m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("LibraryInstallFlow"));
    const bool hasTopics = std::any_of(m_detail.subjects.begin(), m_detail.subjects.end(),
                                       [](const LibrarySubject &s) { return !s.topics.isEmpty(); });
    if (!isList() && !m_detail.subjects.isEmpty())
        m_steps << Step::difficulty;
    if (hasTopics)
        m_steps << Step::known;
    m_steps << Step::confirm;
    // m_difficulty runs parallel to m_detail.subjects: the same index means the same subject, and
    // each entry starts at the author's value. usingDefaults() and the difficulty step index both
    // lists together.
    for (const LibrarySubject &s : m_detail.subjects)
        m_difficulty << s.difficulty;
    // Cut to the limit of the name field, so the starting name already fits it.
    m_name = m_detail.item.title.left(kNameMax);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    rebuild();
}

// Compares values rather than remembering touches, so moving a subject from 4 to 7 and back to 4
// counts as the default again. With no subjects it is true.
bool LibraryInstallFlow::usingDefaults() const
{
    for (int i = 0; i < m_difficulty.size(); ++i)
        if (m_difficulty[i] != m_detail.subjects[i].difficulty)
            return false;
    return true;
}

// Passes on the label and the difficulties only when they differ from the item. With the title
// "ENEM 2026", a blank field or " ENEM 2026 " leaves the label unset. A title longer than kNameMax
// starts out cut, so it differs from the full title and its cut form is sent.
LibraryInstallChoices LibraryInstallFlow::choices() const
{
    LibraryInstallChoices c;
    const QString name = m_name.trimmed();
    if (!name.isEmpty() && name != m_detail.item.title)
        c.label = name;
    if (!isList() && !usingDefaults())
        c.difficulties = m_difficulty;
    c.known = m_known;
    c.applyRoutine = m_useAuthorRoutine;
    return c;
}

// With three steps the index goes 0, 1, 2, and the next call starts the installation instead of
// moving on. install() runs detached, so this returns before the outcome is known.
void LibraryInstallFlow::next()
{
    if (m_stepIndex + 1 < m_steps.size()) {
        ++m_stepIndex;
        rebuild();
        return;
    }
    fireAndForget(install(), "library install");
}

void LibraryInstallFlow::back()
{
    // The confirm step has to stay in place while the installer runs, because install() comes back
    // to it on a failure.
    if (m_installing)
        return;
    if (m_stepIndex > 0) {
        --m_stepIndex;
        rebuild();
        return;
    }
    if (m_onBack)
        m_onBack();
}

// An unknown subject is dropped before the haptic click, so nothing is felt when nothing changes.
// The value is held within 1 to 10: 0 becomes 1 and 14 becomes 10.
void LibraryInstallFlow::setDifficulty(int subject, int value)
{
    if (subject < 0 || subject >= m_difficulty.size())
        return;
    system::Haptics::current().selectionClick();
    m_difficulty[subject] = std::clamp(value, 1, 10);
    rebuild();
}

// Keeps each pair of subject and topic in m_known at most once. knownCount() counts entries, so a
// duplicate would push the count past the number of topics and the subject would no longer show as
// fully checked.
void LibraryInstallFlow::setKnown(int subject, int topic, bool known)
{
    const std::pair<int, int> pair{subject, topic};
    const bool has = m_known.contains(pair);
    if (known && !has)
        m_known << pair;
    else if (!known && has)
        m_known.removeAll(pair);
    rebuild();
}

int LibraryInstallFlow::knownCount(int subject) const
{
    return int(std::count_if(m_known.begin(), m_known.end(), [subject](const auto &p) { return p.first == subject; }));
}

// Marks every topic of the subject, or clears them when all are marked already. With 2 of 5
// marked, the first press adds the other 3 and the next one removes all 5. A subject index out of
// range gives an empty subject through value(), so no topic is touched.
void LibraryInstallFlow::toggleSubjectKnown(int subject)
{
    const int n = int(m_detail.subjects.value(subject).topics.size());
    // Has to be decided before the loop, which changes the very list that is being counted.
    const bool all = knownCount(subject) == n;
    for (int t = 0; t < n; ++t) {
        const std::pair<int, int> pair{subject, t};
        if (all)
            m_known.removeAll(pair);
        else if (!m_known.contains(pair))
            m_known << pair;
    }
    rebuild();
}

// Does not call rebuild(): that would replace the field while the student types in it and lose the
// focus and the cursor. Only the visibility of the hint depends on the name, so it is updated
// directly.
void LibraryInstallFlow::setName(const QString &name)
{
    m_name = name.left(kNameMax);
    if (m_nameHint)
        m_nameHint->setVisible(m_name.trimmed().isEmpty());
}

QString LibraryInstallFlow::blankNameHint() const
{
    return QStringLiteral("Sem nome, o ciclo fica com o nome \u201C%1\u201D.").arg(m_detail.item.title.left(kNameMax));
}

// No rebuild is needed, since nothing else on the confirm step depends on this choice.
void LibraryInstallFlow::setUseAuthorRoutine(bool on)
{
    m_useAuthorRoutine = on;
}

// Draws header, page and footer again from the members. Whatever must survive a change, such as
// the open subjects or the typed name, has to be kept in a member, because every widget is
// replaced, and so is the scroll area.
void LibraryInstallFlow::rebuild()
{
    const Responsive &r = m_r;
    // takeAt() gives back only the layout item; the widget would stay a child of the flow. That is
    // why both are disposed of here, the item at once and the widget through the event loop.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) { // may be the control being pressed: out of the tree now, deleted later
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    // The old button went away with the footer, so the pointer is cleared until the new footer
    // sets it.
    m_primary = nullptr;
    // Header: back, the title, the step counter.
    auto *header = new QWidget;
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(int(r.space(8)), int(r.space(8)), int(r.space(16)), int(r.space(8)));
    hrow->setSpacing(int(r.space(8)));
    auto *backButton = new LibraryTextButton(r, kInstallGlyphBack, QString(), ui::color::TextBody, 14);
    backButton->setObjectName(QStringLiteral("LibraryInstallBack"));
    backButton->setAccessibleName(QStringLiteral("Voltar"));
    // Shows the same lock that back() applies while the installer runs.
    backButton->setEnabled(!m_installing);
    backButton->onPressed = [this] { back(); };
    hrow->addWidget(backButton);
    hrow->addWidget(libLabel(r, m_detail.item.title, 14, ui::color::TextPrimary, ui::FontWeight::SemiBold, 1), 1);
    // An item that needs only the confirm step gets neither the counter nor the bar.
    const bool counted = m_steps.size() >= 2;
    if (counted) {
        auto *counter = libLabel(r, QStringLiteral("Passo %1 de %2").arg(m_stepIndex + 1).arg(m_steps.size()), 12, ui::color::TextMuted,
                                 ui::FontWeight::Medium, 1);
        counter->setObjectName(QStringLiteral("LibraryStepCounter"));
        hrow->addWidget(counter);
    }
    m_column->addWidget(header);
    if (counted) {
        auto *bar = new StepBar(int(m_steps.size()), m_stepIndex, 4);
        bar->setObjectName(QStringLiteral("LibraryStepBar"));
        bar->setContentsMargins(0, 0, 0, 0);
        auto *wrap = new QWidget;
        auto *wl = new QHBoxLayout(wrap);
        wl->setContentsMargins(int(r.space(16)), 0, int(r.space(16)), int(r.space(8)));
        wl->addWidget(bar);
        m_column->addWidget(wrap);
    }
    // The step's page, scrolling.
    QWidget *page = step() == Step::difficulty ? difficultyStep() : (step() == Step::known ? knownStep() : confirmStep());
    // On a wide window the page stops growing at this width instead of stretching over the whole
    // view.
    page->setMaximumWidth(int(r.space(kInstallPageMaxWidth)));
    // The stretch gives the page all the height left between header and footer, so the footer
    // stays at the bottom and long pages scroll.
    m_column->addWidget(cycleSheetScrollArea(libraryPageHolder(r, page)), 1);
    // Footer.
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #2E2E2E;"));
    m_column->addWidget(divider);
    auto *footer = new QWidget;
    auto *frow = new QHBoxLayout(footer);
    frow->setContentsMargins(int(r.space(16)), int(r.space(12)), int(r.space(16)), int(r.space(12)));
    // Skipping is offered only while nothing is marked, and it does exactly what the main button
    // does. After the first mark only "Continuar" is left.
    if (step() == Step::known && m_known.isEmpty()) {
        auto *skip = new LibraryTextButton(r, std::nullopt, QStringLiteral("Pular"), ui::color::TextBody);
        skip->setObjectName(QStringLiteral("LibrarySkip"));
        skip->onPressed = [this] { next(); };
        frow->addWidget(skip);
    }
    frow->addStretch(1);
    // The last step is found by position, so the button says "Criar meu ciclo" on the confirm step
    // however many steps came before it.
    const bool last = m_stepIndex == m_steps.size() - 1;
    m_primary = new PlanningMainButton(last ? QStringLiteral("Criar meu ciclo") : QStringLiteral("Continuar"),
                                       last ? kInstallGlyphCheck : kInstallGlyphForward, QStringLiteral("Criando..."));
    m_primary->setObjectName(QStringLiteral("LibraryInstallPrimary"));
    m_primary->setAccent(QColor(ui::color::Accent));
    // The busy look is read from m_installing at each rebuild, so the flag has to be set or
    // cleared before rebuild() is called.
    m_primary->setBusy(m_installing);
    m_primary->onPressed = [this] {
        if (!m_installing)
            next();
    };
    frow->addWidget(m_primary);
    m_column->addWidget(footer);
}

// Shows one row of ten cells per subject. The line above the rows tells whether the author's
// values are still in use and turns into a reset button once one differs.
QWidget *LibraryInstallFlow::difficultyStep()
{
    const Responsive &r = m_r;
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(r.space(14)));
    col->addWidget(installStepTitle(r, QStringLiteral("Como você se sai em cada matéria?"),
                             QStringLiteral("1 é tranquilo, 10 é onde você mais trava. Matéria difícil ganha mais tempo na rodada.")));
    if (usingDefaults()) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("LibraryUsingDefaults"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(r.space(8)));
        row->addWidget(libIcon(r, kInstallGlyphCheck, 16, ui::color::Success));
        row->addWidget(libLabel(r, QStringLiteral("Usando o padrão do ciclo. O ponto dourado marca o que o autor decidiu."), 12,
                                ui::color::TextBody), 1);
        col->addWidget(line);
    } else {
        auto *reset = new LibraryTextButton(r, std::nullopt, QStringLiteral("Definir padrão (o que o ciclo decidiu)"), ui::color::Gold, 12.5);
        reset->setObjectName(QStringLiteral("LibraryResetDefaults"));
        // Copies the author's values back over the choices. After the rebuild usingDefaults() is
        // true, so this button gives way to the line with the check.
        reset->onPressed = [this] {
            for (int i = 0; i < m_difficulty.size(); ++i)
                m_difficulty[i] = m_detail.subjects[i].difficulty;
            rebuild();
        };
        col->addWidget(reset, 0, Qt::AlignLeft);
    }
    for (int s = 0; s < m_detail.subjects.size(); ++s) {
        const LibrarySubject &subject = m_detail.subjects[s];
        auto *rowBox = new QWidget;
        rowBox->setObjectName(QStringLiteral("LibraryDifficultyRow"));
        auto *rc = new QVBoxLayout(rowBox);
        rc->setContentsMargins(0, 0, 0, 0);
        rc->setSpacing(int(r.space(8)));
        // The question is split into three labels so that only the subject's name is bold.
        auto *sentence = new QHBoxLayout;
        sentence->setSpacing(0);
        sentence->addWidget(libLabel(r, QStringLiteral("Quanta dificuldade você tem em "), 13, ui::color::TextBody, ui::FontWeight::Regular, 1));
        sentence->addWidget(libLabel(r, subject.name, 13, ui::color::TextPrimary, ui::FontWeight::Bold, 1));
        sentence->addWidget(libLabel(r, QStringLiteral("?"), 13, ui::color::TextBody, ui::FontWeight::Regular, 1));
        sentence->addStretch(1);
        rc->addLayout(sentence);
        auto *cells = new QHBoxLayout;
        cells->setSpacing(int(r.space(4)));
        // The two flags compare different sources: the student's value and the author's. If the
        // author set 4 and the student picks 7, cell 7 is filled and cell 4 keeps the dot. A value
        // outside 1 to 10 matches no cell.
        for (int n = 1; n <= 10; ++n) {
            auto *cell = new DifficultyCell(r, n, m_difficulty[s] == n, subject.difficulty == n);
            cell->onPressed = [this, s, n] { setDifficulty(s, n); };
            cells->addWidget(cell);
        }
        rc->addLayout(cells);
        col->addWidget(rowBox);
    }
    return page;
}

// Shows one card per subject that has topics. The loop index is the subject's place in
// m_detail.subjects and is what m_known and m_expanded store, so it must not be renumbered when
// subjects are skipped.
QWidget *LibraryInstallFlow::knownStep()
{
    const Responsive &r = m_r;
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(r.space(8)));
    if (isList())
        col->addWidget(installStepTitle(r, QStringLiteral("O que você já fez?"), QStringLiteral("O que você marcar já entra riscado na lista.")));
    else
        col->addWidget(installStepTitle(r, QStringLiteral("O que você já sabe?"),
                                 QStringLiteral("O que você marcar não entra como matéria nova: vai direto para a revisão. Não vale XP. Dá para desfazer depois.")));
    for (int s = 0; s < m_detail.subjects.size(); ++s) {
        const LibrarySubject &subject = m_detail.subjects[s];
        const int n = int(subject.topics.size());
        // Without this a subject with no topics would compare 0 with 0 below and appear as fully
        // checked.
        if (n == 0)
            continue;
        const int m = knownCount(s);
        auto *card = new LibraryBox(ui::color::PageBackground, m >= 1 ? QColor(ui::color::Success.withAlpha(0.45)) : QColor(ui::color::Hairline),
                                    ui::radius::Px12);
        card->setObjectName(QStringLiteral("LibraryKnownSubject"));
        auto *cc = new QVBoxLayout(card);
        cc->setContentsMargins(0, 0, 0, 0);
        cc->setSpacing(0);
        auto *head = new TapRow;
        auto *hr = new QHBoxLayout(head);
        hr->setContentsMargins(int(r.space(12)), int(r.space(10)), int(r.space(12)), int(r.space(10)));
        hr->setSpacing(int(r.space(10)));
        // For a subject with 5 topics, 0 marked draws the empty box, 2 the undecided one and 5 the
        // checked one.
        auto *check = new TriCheck(m == n ? Qt::Checked : (m > 0 ? Qt::PartiallyChecked : Qt::Unchecked), r.space(20));
        check->setObjectName(QStringLiteral("LibraryKnownSubjectCheck"));
        check->setAccessibleName(subject.name);
        // The box marks the whole subject, while the header row around it opens or closes the
        // topic list.
        check->onPressed = [this, s] { toggleSubjectKnown(s); };
        hr->addWidget(check);
        hr->addWidget(libLabel(r, subject.name, 13.5, ui::color::TextPrimary, ui::FontWeight::SemiBold, 1), 1);
        // With something marked the count reads as a share, such as "2/5"; with nothing marked it
        // is just the number of topics, "5".
        auto *count = libLabel(r, m >= 1 ? QStringLiteral("%1/%2").arg(m).arg(n) : QString::number(n), 12,
                               m >= 1 ? QColor(ui::color::Success) : QColor(ui::color::TextMuted), ui::FontWeight::SemiBold, 1);
        count->setObjectName(QStringLiteral("LibraryKnownCount"));
        hr->addWidget(count);
        hr->addWidget(libIcon(r, kInstallGlyphChevron, 16, ui::color::TextMuted));
        // The open subjects are remembered by index in m_expanded, so they stay open when marking
        // a topic rebuilds the page, or when the student leaves the step and returns.
        head->onPressed = [this, s] {
            if (m_expanded.contains(s))
                m_expanded.remove(s);
            else
                m_expanded.insert(s);
            rebuild();
        };
        cc->addWidget(head);
        // The topic rows of a closed subject are not created at all, which keeps the rebuild after
        // each press smaller.
        if (m_expanded.contains(s)) {
            for (int t = 0; t < n; ++t) {
                const bool marked = m_known.contains({s, t});
                auto *line = new TapRow;
                line->setObjectName(QStringLiteral("LibraryKnownTopic"));
                auto *lr = new QHBoxLayout(line);
                lr->setContentsMargins(int(r.space(42)), int(r.space(6)), int(r.space(12)), int(r.space(6)));
                lr->setSpacing(int(r.space(10)));
                auto *tc = new TriCheck(marked ? Qt::Checked : Qt::Unchecked, r.space(16));
                // The box and its row carry the same action. Both pass the wanted state rather
                // than flip the current one, so a repeated call changes nothing more; marked stays
                // correct because every change builds the row again.
                tc->onPressed = [this, s, t, marked] { setKnown(s, t, !marked); };
                lr->addWidget(tc);
                lr->addWidget(libLabel(r, subject.topics[t].name, 12.5, ui::color::TextBody), 1);
                line->onPressed = [this, s, t, marked] { setKnown(s, t, !marked); };
                cc->addWidget(line);
            }
        }
        col->addWidget(card);
    }
    return page;
}

// Last look before creating: the name, the author's routine when there is one, and a summary of
// the earlier choices read from the same members that choices() sends.
QWidget *LibraryInstallFlow::confirmStep()
{
    const Responsive &r = m_r;
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(r.space(10)));
    col->addWidget(installStepTitle(r, QStringLiteral("Tudo pronto"), QStringLiteral("Confira o nome e crie. Você pode mudar tudo depois.")));
    col->addWidget(libLabel(r, QStringLiteral("Nome do ciclo"), 12, ui::color::TextMuted, ui::FontWeight::SemiBold, 1));
    auto *name = new QLineEdit(m_name);
    name->setObjectName(QStringLiteral("LibraryInstallName"));
    // The same limit that setName() applies, so the field never shows more than is kept.
    name->setMaxLength(kNameMax);
    name->setFont(ui::font(libText(r, 14)));
    name->setStyleSheet(QStringLiteral("QLineEdit { background: #1A1A1A; color: white; border: 1px solid #3D3D3D; border-radius: 10px; padding: 8px 10px; }"));
    col->addWidget(name);
    m_nameHint = libLabel(r, blankNameHint(), 12, ui::color::Warning.color(), ui::FontWeight::Regular, 2);
    m_nameHint->setObjectName(QStringLiteral("LibraryInstallNameHint"));
    // Set here for a flow that returns to this step with an empty name; while the student types,
    // setName() takes over.
    m_nameHint->setVisible(m_name.trimmed().isEmpty());
    col->addWidget(m_nameHint);
    // Connected after the starting text is set, so filling the field does not count as typing.
    // Naming the flow as context ends the connection if the flow goes first.
    connect(name, &QLineEdit::textChanged, this, [this](const QString &t) { setName(t); });
    // Without a routine in the item the switch is not built, and m_useAuthorRoutine keeps the
    // value it had.
    if (m_detail.item.hasRoutine) {
        auto *routine = new PlanningSwitchRow(QStringLiteral("Usar os horários do autor"),
                                              QStringLiteral("Troca os seus horários de estudo e compromissos fixos pelos que vieram no ciclo."));
        routine->setObjectName(QStringLiteral("LibraryAuthorRoutine"));
        routine->setAccent(QColor(ui::color::Accent));
        routine->setChecked(m_useAuthorRoutine);
        routine->onToggled = [this](bool on) { setUseAuthorRoutine(on); };
        col->addWidget(routine);
    }
    col->addSpacing(int(r.space(6)));
    col->addWidget(summaryLine(r, kInstallGlyphSize, m_detail.item.sizeLabel()));
    // A list never asks for difficulty, so it has nothing to sum up here.
    if (!isList())
        col->addWidget(summaryLine(r, kInstallGlyphDifficulty,
                                   usingDefaults() ? QStringLiteral("Dificuldade padrão do ciclo") : QStringLiteral("Dificuldade do jeito que você marcou")));
    const int k = int(m_known.size());
    if (k >= 1) {
        // Noun and verb both follow the count: 1 gives "1 conteúdo vai direto para a revisão", 3
        // gives "3 conteúdos vão direto para a revisão". In a list they become "1 já feito" and "3
        // já feitos".
        const QString text = isList() ? QStringLiteral("%1 já feito%2").arg(k).arg(k == 1 ? QString() : QStringLiteral("s"))
                                      : QStringLiteral("%1 %2 direto para a revisão").arg(k).arg(k == 1 ? QStringLiteral("conteúdo vai")
                                                                                                         : QStringLiteral("conteúdos vão"));
        col->addWidget(summaryLine(r, kInstallGlyphReview, text));
    }
    (void)kInstallGlyphInfo;
    return page;
}

// Runs the installer once and reports how it ended. A call made while another is running returns
// at once, so repeated presses cannot create two cycles.
QCoro::Task<> LibraryInstallFlow::install()
{
    if (m_installing)
        co_return;
    // Set before rebuild(), which reads it to draw the busy button and to disable the back button.
    m_installing = true;
    system::Haptics::current().selectionClick();
    rebuild();
    // The flow may be deleted while the installer is awaited, so this pointer has to be checked
    // before any member is used again.
    QPointer<LibraryInstallFlow> self(this);
    // The choices, the callback and the id are copied into locals, which live in the coroutine's
    // frame and so outlast the flow if it is closed during the wait.
    const LibraryInstallChoices picked = choices();
    auto installer = m_onInstall;
    const QString itemId = m_detail.item.id;
    const LibraryInstallOutcome outcome = co_await installer(itemId, picked);
    // A flow that is gone or no longer visible reports nothing, neither onDone nor an error, even
    // if the installer succeeded.
    if (!self || !self->isVisible())
        co_return;
    // On success m_installing stays true, so the button cannot start a second creation while the
    // caller reacts. onDone may close the flow, so no member is used after it.
    if (outcome.groupId) {
        if (m_onDone)
            m_onDone(*outcome.groupId);
        co_return;
    }
    // Cleared before the rebuild so that the buttons work again. The name, the difficulties and
    // the marks are untouched, and the student can try again as they were.
    m_installing = false;
    rebuild();
    showError(outcome.error.value_or(QString::fromUtf8(kInstallFailed)));
}

// Announces the message through the errorShown signal and then opens the dialog without waiting
// for it to be closed.
void LibraryInstallFlow::showError(const QString &message)
{
    Q_EMIT errorShown(message);
    DialogAction ok{QStringLiteral("Ok")};
    // The lambda is a coroutine, so its data comes in as parameters, which are copied into the
    // coroutine's frame. Captures would belong to the temporary lambda and be gone once this
    // statement ends.
    fireAndForget([](QPointer<QWidget> context, DialogAction action, QString text) -> QCoro::Task<> {
        // The context is held weakly, and without it no dialog is opened. The code point is the
        // same as kInstallGlyphInfo.
        if (context)
            (void)co_await CustomDialog::show(context, 0xE1F6, std::move(action), std::move(text));
    }(this, std::move(ok), message), "library install error");
}

} // namespace kelvra

#include "moc_library_install_flow.cpp"
