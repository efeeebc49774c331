/*
 * Assembles the settings panel's sections and keeps their marks equal to the notifier's settings.
 * build() runs once from the constructor, reading the current settings for the first state and
 * giving the options callbacks that call a notifier setter. No option is marked by those
 * callbacks: the marks change when themeChanged() runs sync(), which copies the settings back into
 * the options. The lists filled by build() are what sync() walks, so their order and size matter
 * to both.
 */
#include "features/screens/questions/widgets/settings/settings_content.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/settings/card_style_option.h"
#include "features/screens/questions/widgets/settings/font_size_chip.h"
#include "features/screens/questions/widgets/settings/settings_glow_host.h"
#include "features/screens/questions/widgets/settings/settings_section_label.h"
#include "features/screens/questions/widgets/settings/tab_toggle_tile.h"
#include "features/screens/questions/widgets/settings/theme_card.h"
#include "features/screens/questions/widgets/settings/view_mode_option.h"
#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kSettingsPanelGlyph = 0xE154;   // settings
constexpr char32_t kStyleSection = 0xE412;    // sparkles
constexpr char32_t kThemeSection = 0xE1DD;    // palette
constexpr char32_t kFontSection = 0xE198;     // type
constexpr char32_t kLayoutSection = 0xE11D;   // monitor
constexpr char32_t kViewSection = 0xE163;     // smartphone
constexpr char32_t kTabsSection = 0xE0BA;     // eye
constexpr char32_t kGridGlyph = 0xE0FF;       // layout-grid
constexpr char32_t kColumnGlyph = 0xE106;     // list
constexpr char32_t kPageGlyph = 0xE4D1;       // gallery-vertical
constexpr char32_t kListGlyph = 0xE1D9;       // layout-list
constexpr char32_t kOlympiadGlyph = 0xE373;   // trophy
constexpr char32_t kEnemGlyph = 0xE234;       // graduation-cap
constexpr char32_t kInfoGlyph = 0xE0F9;       // info
constexpr int kSettingsSide = ui::space::Px20;
constexpr int kDividerSpace = ui::space::Px16;
constexpr int kSettingsLabelGap = ui::space::Px14;
constexpr int kTabsLabelGap = ui::space::Px12;
constexpr QRgb kNotePurple = 0xFF8B45A3;
constexpr qreal kNoteFill = 0.06;
constexpr qreal kNoteOutline = 0.15;
constexpr qreal kSettingsNoteIcon = 13;
constexpr qreal kNoteText = 11;

// A 1 px line with 16 above and below.
class SettingsDivider : public QuestionsThemedView {
public:
    explicit SettingsDivider(QWidget *parent = nullptr) : QuestionsThemedView(parent)
    {
        // Space above, the line, space below: 2 × 16 + 1 = 33 px.
        setFixedHeight(2 * kDividerSpace + ui::space::Hairline);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, kDividerSpace, width(), ui::space::Hairline), notifier().borderSubtle());
    }
};

// "As configurações são salvas automaticamente…" in a faint purple box.
class SettingsNote : public QuestionsThemedView {
public:
    explicit SettingsNote(QWidget *parent = nullptr) : QuestionsThemedView(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px12, ui::space::Px10, ui::space::Px12, ui::space::Px10);
        row->setSpacing(ui::space::Px8);
        // An empty widget that only reserves the glyph's place in the row, so the text wraps
        // beside it; paintEvent reads its geometry and draws the icon there.
        m_icon = new QWidget(this);
        // The extra height leaves room for the glyph, which is drawn that much below the
        // placeholder's top.
        m_icon->setFixedSize(int(kSettingsNoteIcon), int(kSettingsNoteIcon) + ui::space::Px2);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        m_text = new QLabel(this);
        m_text->setWordWrap(true);
        m_text->setTextFormat(Qt::RichText);
        m_text->setFont(ui::font(ui::TextStyle{kNoteText}));
        row->addWidget(m_text, 1);
        // Gives the label its first text, since themeChanged is the one place in this class that
        // sets it.
        themeChanged();
    }

protected:
    void themeChanged() override
    {
        // The colour is written into the rich text itself, so a theme change has to rebuild the
        // whole string; name() gives the #rrggbb form, without alpha.
        const QString color = notifier().textTertiary().name();
        m_text->setText(QStringLiteral("<p style=\"line-height:140%; color:%1\">%2</p>")
                            .arg(color, QStringLiteral("As configurações são salvas automaticamente e se aplicam apenas ao banco de questões.")));
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor purple(kNotePurple);
        p.setPen(QPen(ui::withAlpha(purple, kNoteOutline), ui::space::Hairline));
        p.setBrush(ui::withAlpha(purple, kNoteFill));
        // Half a pixel of inset keeps the 1 px outline, which is centred on its path, inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px8, ui::radius::Px8);
        const QRect icon = m_icon->geometry();
        ui::IconGlyph{kInfoGlyph, kSettingsNoteIcon, notifier().textTertiary()}.paint(
            p, QRectF(icon.left(), icon.top() + ui::space::Px2, kSettingsNoteIcon, kSettingsNoteIcon));
    }

private:
    QWidget *m_icon;
    QLabel *m_text;
};

// Wraps a heading and its controls in one widget named after the heading for assistive tools. The
// widget starts without a parent and gets one when the caller adds it to a layout; label and
// controls become its children through the column.
QWidget *settingsSection(SettingsSectionLabel *label, QWidget *controls, int gap)
{
    auto *section = new QWidget;
    section->setAccessibleName(label->title());
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    column->addWidget(label);
    column->addWidget(controls);
    return section;
}

// Lays out options of one type in a row or a column and returns the box without a parent. Item
// must derive from QWidget; the box takes over the items as children, while the caller's list
// keeps plain pointers to them.
template <class Item>
QWidget *settingsRow(const QList<Item *> &items, int gap, Qt::Orientation orientation)
{
    auto *box = new QWidget;
    // The casts give both branches one common type, which the conditional expression needs.
    QBoxLayout *layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                                                       : static_cast<QBoxLayout *>(new QVBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    // The equal stretch of 1 shares the space evenly between the items, as far as their size
    // limits allow.
    for (Item *item : items)
        layout->addWidget(item, 1);
    return box;
}
} // namespace

// The notifier must not be null here, because build() reads its settings at once; only sync()
// copes with its absence later.
SettingsContent::SettingsContent(QuestionsDisplayNotifier *notifier, bool wide, bool forExam, QWidget *parent)
    : BankPanelContent({.title = QStringLiteral("Configurações"), .icon = kSettingsPanelGlyph, .sidePadding = kSettingsSide, .footer = false},
                       parent),
      m_notifier(notifier), m_wide(wide), m_forExam(forExam)
{
    setAccessibleName(QStringLiteral("Configurações"));
    build();
}

void SettingsContent::build()
{
    QuestionsDisplayNotifier *n = m_notifier;
    // The reference serves the initial states only. The callbacks capture n instead, as they run
    // long after build() has returned and its locals are gone.
    const QuestionsDisplaySettings &s = n->settings();
    // The body paints the glows of chosen options behind them.
    auto *host = new SettingsGlowHost;
    // The glow host sits between the body and the sections, so it is an ancestor of the options;
    // SettingsGlowHost::touch climbs the parents to find it.
    auto *outer = new QVBoxLayout(bodyHost());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(host);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(kSettingsSide, ui::space::Px20, kSettingsSide, ui::space::Px20);
    column->setSpacing(0);
    // Adds a section and records its label in the same step, which keeps m_labels, and so
    // sectionTitles(), in display order.
    const auto add = [this, column](SettingsSectionLabel *label, QWidget *controls, int gap) {
        m_labels << label;
        column->addWidget(settingsSection(label, controls, gap));
    };

    // The options must be in the list before settingsRow reads it below; the order written here is
    // the order shown.
    for (const QuestionsCardStyle style : {QuestionsCardStyle::kelvra, QuestionsCardStyle::simple})
        m_styles << new CardStyleOption(style, s.cardStyle == style, [n, style] { n->setCardStyle(style); });
    add(new SettingsSectionLabel(kStyleSection, QStringLiteral("Estilo dos Cards"), QStringLiteral("Como as questões são apresentadas")),
        settingsRow(m_styles, ui::space::Px12, Qt::Horizontal), kSettingsLabelGap);
    column->addWidget(new SettingsDivider);

    for (const QuestionsThemeMode mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light})
        m_themes << new ThemeCard(mode, s.themeMode, [n, mode] { n->setThemeMode(mode); });
    add(new SettingsSectionLabel(kThemeSection, QStringLiteral("Tema das Questões"), QStringLiteral("Escolha o visual das questões")),
        settingsRow(m_themes, ui::space::Px12, Qt::Horizontal), kSettingsLabelGap);
    column->addWidget(new SettingsDivider);

    // Comparing with the stored size marks the current chip from the start, without an animation.
    for (const QuestionsFontSize size : {QuestionsFontSize::small, QuestionsFontSize::medium, QuestionsFontSize::large})
        m_fonts << new FontSizeChip(size, s.fontSize == size, [n, size] { n->setFontSize(size); });
    add(new SettingsSectionLabel(kFontSection, QStringLiteral("Tamanho da Fonte"),
                                 QStringLiteral("Ajusta o texto do enunciado e alternativas")),
        settingsRow(m_fonts, ui::space::Px8, Qt::Horizontal), kSettingsLabelGap);
    column->addWidget(new SettingsDivider);

    if (m_wide) {
        const bool exam = m_forExam;
        // The exam and the bank keep separate column settings; reading and writing must both pick
        // by the same flag, or the marks would not follow the taps.
        const bool single = exam ? s.examSingleColumn : s.desktopSingleColumn;
        // Captures by value, and is itself copied into the tap callbacks, so those stay valid
        // after this block ends.
        const auto choose = [n, exam](bool one) {
            if (exam)
                n->setExamSingleColumn(one);
            else
                n->setDesktopSingleColumn(one);
        };
        // The grid comes first and is marked when single is false. sync() relies on this: index 0
        // is the grid and index 1 the list.
        m_layouts << new ViewModeOption(kGridGlyph, QStringLiteral("Grade"), QStringLiteral("Duas colunas, se a largura deixar"), !single,
                                        [choose] { choose(false); });
        m_layouts << new ViewModeOption(kColumnGlyph, QStringLiteral("Lista"), QStringLiteral("1 coluna centrada"), single,
                                        [choose] { choose(true); });
        add(exam ? new SettingsSectionLabel(kLayoutSection, QStringLiteral("Layout da prova"),
                                            QStringLiteral("Vale só aqui dentro; o banco de questões tem a escolha dele"))
                 : new SettingsSectionLabel(kLayoutSection, QStringLiteral("Layout Desktop"),
                                            QStringLiteral("A grade entra quando há largura; feche um trilho para abrir espaço")),
            settingsRow(m_layouts, ui::space::Px10, Qt::Vertical), kSettingsLabelGap);
    } else {
        // On a narrow panel index 0 is the one-at-a-time view and index 1 the list, the order
        // sync() expects. Both edit mobileViewMode, whichever notifier was handed in.
        m_layouts << new ViewModeOption(kPageGlyph, QStringLiteral("Uma por vez"), QStringLiteral("Modo imersivo"),
                                        s.mobileViewMode == QuestionsViewMode::page, [n] { n->setMobileViewMode(QuestionsViewMode::page); });
        m_layouts << new ViewModeOption(kListGlyph, QStringLiteral("Lista"), QStringLiteral("Rolagem contínua"),
                                        s.mobileViewMode == QuestionsViewMode::list, [n] { n->setMobileViewMode(QuestionsViewMode::list); });
        add(new SettingsSectionLabel(kViewSection, QStringLiteral("Modo de Visualização"), QStringLiteral("Como as questões aparecem na tela")),
            settingsRow(m_layouts, ui::space::Px10, Qt::Vertical), kSettingsLabelGap);
    }

    // For the exam m_tabs stays empty, and sync() then skips the tiles by checking the list's
    // size.
    if (!m_forExam) {
        column->addWidget(new SettingsDivider);
        // Tiles take their own visibility first and the other tab's second. The setter wants both
        // flags, so the callback reads the other one at tap time: if ENEM was hidden after the
        // panel opened, a tap here passes false for it, not the value from the build.
        m_tabs << new TabToggleTile(kOlympiadGlyph, QStringLiteral("Olimpíadas"), QStringLiteral("OBI, OBMEP, OBA e mais 3"), s.showOlympiads,
                                    s.showEnem, [n](bool show) { n->setTabVisibility(show, n->settings().showEnem); });
        // The mirror of the tile above: here the state read at tap time is the Olympiads one, and
        // the new value goes in as the second argument.
        m_tabs << new TabToggleTile(kEnemGlyph, QStringLiteral("ENEM"), QStringLiteral("Questões do exame nacional"), s.showEnem,
                                    s.showOlympiads, [n](bool show) { n->setTabVisibility(n->settings().showOlympiads, show); });
        add(new SettingsSectionLabel(kTabsSection, QStringLiteral("Abas visíveis"), QStringLiteral("Oculte o que você não estuda")),
            settingsRow(m_tabs, ui::space::Px8, Qt::Vertical), kTabsLabelGap);
    }

    column->addWidget(new SettingsDivider);
    column->addWidget(new SettingsNote);
    // Takes up spare height, so in a body taller than the sections they stay together at the top.
    column->addStretch(1);
}

QStringList SettingsContent::sectionTitles() const
{
    QStringList out;
    for (const SettingsSectionLabel *label : m_labels)
        out << label->title();
    return out;
}

// Copies the notifier's settings into the options and writes nothing back. It goes through all the
// lists each time rather than finding out which setting changed.
void SettingsContent::sync()
{
    // The QPointer turns null when the notifier is destroyed, so a late call leaves the marks as
    // they are.
    if (!m_notifier)
        return;
    const QuestionsDisplaySettings &s = m_notifier->settings();
    for (CardStyleOption *o : std::as_const(m_styles))
        o->setSelected(o->style() == s.cardStyle);
    for (ThemeCard *c : std::as_const(m_themes))
        c->setSelected(c->mode() == s.themeMode);
    for (FontSizeChip *c : std::as_const(m_fonts))
        c->setSelected(c->size() == s.fontSize);
    if (m_layouts.size() == 2) {
        // True when the option at index 0 is the chosen one. For a wide exam panel with
        // examSingleColumn set, first is false, so the grid is unmarked and the list marked;
        // desktopSingleColumn plays no part there.
        const bool first = m_wide ? !(m_forExam ? s.examSingleColumn : s.desktopSingleColumn)
                                  : s.mobileViewMode == QuestionsViewMode::page;
        m_layouts[0]->setSelected(first);
        m_layouts[1]->setSelected(!first);
    }
    if (m_tabs.size() == 2) {
        // The arguments swap between the two tiles, because each takes its own state first and the
        // other tab's second.
        m_tabs[0]->setVisibility(s.showOlympiads, s.showEnem);
        m_tabs[1]->setVisibility(s.showEnem, s.showOlympiads);
    }
}

void SettingsContent::themeChanged()
{
    // The base class handles its own part first; this override is also the one place that calls
    // sync(), so without it the marks would stay as built.
    BankPanelContent::themeChanged();
    sync();
}

} // namespace kelvra

#include "moc_settings_content.cpp"
