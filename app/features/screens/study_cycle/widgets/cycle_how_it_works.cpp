/*
 * Explains the study cycle in four short points, shown as a dialog, a sheet or a grid of tiles.
 * All three forms read the same static list, so an edited text changes in each of them. show()
 * measures the window and hands the presenter a builder, whose bool argument picks the dialog or
 * the sheet. The grid has no layout object: it computes columns and row heights itself, once to
 * report its height and again to place the tiles, and the two calculations must agree.
 */
#include "features/screens/study_cycle/widgets/cycle_how_it_works.h"

#include "core/utils/responsive.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_presenter.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_card.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace kelvra {

namespace {

constexpr int kHowDialogWidth = 560;
constexpr qreal kHowIconBox = 36;
constexpr qreal kHowIconTint = 0.16;
constexpr int kHowRowGap = 16;
constexpr int kHowUnscaledWidth = 400;

class HowIconBox : public QWidget {
public:
    explicit HowIconBox(char32_t icon) : m_icon(icon)
    {
        setFixedSize(int(kHowIconBox), int(kHowIconBox));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = cyclehome::Purple;
        tint.setAlphaF(kHowIconTint);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px12, ui::radius::Px12);
        const qreal s = 18;
        // Centres the glyph: (36 - 18) / 2 leaves 9 on each side of the box.
        ui::IconGlyph{m_icon, s, cyclehome::Lilac}.paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }

private:
    char32_t m_icon;
};

// Builds the rows used by both the dialog and the sheet. The widget comes back without a parent,
// so the caller has to place it in one.
QWidget *howRows(const Responsive &r)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHowRowGap);
    for (const CycleHowItWorksItem &item : CycleHowItWorks::items()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Px12);
        // Top alignment keeps the icon beside the title when the text wraps over several lines.
        row->addWidget(new HowIconBox(item.icon), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        texts->addWidget(cycleText(r, item.title, 14, ui::FontWeight::Bold, cyclehome::White, 0));
        texts->addWidget(cycleText(r, item.text, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    return rows;
}

QWidget *howTile(const CycleHowItWorksItem &item)
{
    // The grid's sizes are fixed: a width whose scale factor is 1.
    const Responsive r = Responsive::forWidth(kHowUnscaledWidth);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{item.icon, 20, cyclehome::Gold});
    icon->setFixedSize(20, 20);
    column->addWidget(icon);
    column->addSpacing(ui::space::Px10);
    column->addWidget(cycleText(r, item.title, 14, ui::FontWeight::Bold, cyclehome::White, 0));
    column->addSpacing(ui::space::Px4);
    column->addWidget(cycleText(r, item.text, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));
    // The grid makes the tiles of a row as tall as the tallest one; this stretch takes the
    // surplus, so shorter tiles keep their content at the top.
    column->addStretch(1);
    return new CyclePanel(body);
}

} // namespace

const std::array<CycleHowItWorksItem, 4> &CycleHowItWorks::items()
{
    // Built on the first call and kept until the program ends, so references to the list and its
    // items stay valid. The order is the display order, and the array type fixes the count at
    // four: a fifth point needs a new type here and in the declaration.
    static const std::array<CycleHowItWorksItem, 4> list{{
        {cyclehome::glyph::Orbit, QStringLiteral("A roda é a sua rodada"),
         QStringLiteral("Cada pedaço é um bloco de estudo, com a cor da matéria. As matérias se revezam, e quem pesa mais na prova aparece mais vezes.")},
        {cyclehome::glyph::Play, QStringLiteral("Estude pelo bloco da vez"),
         QStringLiteral("\"Estudar\" abre o Modo Foco já no conteúdo. O tempo entra sozinho no ciclo. \"Já fiz\" registra o que você estudou sem o cronômetro.")},
        {cyclehome::glyph::Hourglass, QStringLiteral("Não deu tempo? Nada se perde"),
         QStringLiteral("O que ficou pendente segue amanhã, na mesma ordem. A rodada não vence no domingo: ela fecha quando você termina, e a próxima já nasce montada.")},
        {cyclehome::glyph::Trophy, QStringLiteral("Vale XP"),
         QStringLiteral("Cada bloco feito com o cronômetro vale +5 XP quando a rodada fecha. Dominar um conteúdo vale +40.")},
    }};
    return list;
}

QWidget *CycleHowItWorks::build(bool asDialog, int windowWidth)
{
    // The scale follows the width of the window, not that of the dialog or sheet itself.
    const Responsive r = Responsive::forWidth(windowWidth);
    // The dialog receives its title and icon as options, so its body is just the rows; the sheet
    // below adds its own heading and button.
    if (asDialog) {
        DesktopDialogOptions options;
        options.icon = cyclehome::glyph::Orbit;
        options.accent = cyclehome::Purple;
        options.title = QStringLiteral("Como o Ciclo funciona");
        options.body = howRows(r);
        options.maxWidth = kHowDialogWidth;
        return new DesktopDialog(std::move(options));
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px20);
    column->addWidget(cycleText(r, QStringLiteral("Como o Ciclo funciona"), 18, ui::FontWeight::ExtraBold, cyclehome::White, 0));
    column->addWidget(howRows(r));
    CycleButtonStyle filled{cyclehome::White, QColor(cyclehome::Purple), std::nullopt, 14, ui::FontWeight::Bold, 16, 46, 16};
    auto *bora = new CycleButton(r, QStringLiteral("Bora"), 0, filled, {});
    // The handler needs the button's own pointer, so it can only be set after construction. The
    // raw pointer is stored in the very button it points to. As the button was built with an empty
    // callback, its enabled state and cursor are set explicitly afterwards.
    bora->onPressed = [bora] { closePlanningSheet(bora); };
    bora->setEnabled(true);
    bora->setCursor(Qt::PointingHandCursor);
    column->addWidget(bora);
    CycleSheetCardStyle style;
    style.topCornersOnly = true;
    const int pad = int(std::round(r.space(ui::space::Px20)));
    style.padding = QMargins(pad, pad, pad, pad);
    return new CycleSheetCard(content, style);
}

QCoro::Task<> CycleHowItWorks::show(QWidget *context)
{
    if (!context)
        co_return;
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Como o Ciclo funciona");
    presentation.framedDialog = true;
    // The builder captures the width by value and does not touch context, which is measured before
    // the coroutine first suspends.
    std::function<QWidget *(bool)> builder = [windowWidth](bool asDialog) { return build(asDialog, windowWidth); };
    (void)co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
}

QWidget *CycleHowItWorks::grid()
{
    return new CycleHowItWorksGrid;
}

CycleHowItWorksGrid::CycleHowItWorksGrid(QWidget *parent) : QWidget(parent)
{
    for (const CycleHowItWorksItem &item : CycleHowItWorks::items()) {
        QWidget *tile = howTile(item);
        // The grid becomes the owner of each tile; m_tiles only keeps their order for the
        // calculations below.
        tile->setParent(this);
        m_tiles.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With no layout installed, a parent layout consults heightForWidth() only if the size policy
    // says that height depends on width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Adds up the rows at the given width, each as tall as its tallest tile: heights of 90 and 110
// side by side count as 110. It relies on columnsFor() returning at least 1, since the count is
// both a divisor and the loop step.
int CycleHowItWorksGrid::heightForWidth(int width) const
{
    const int cols = columnsFor(width);
    // A row of cols tiles has cols - 1 gaps, so four columns share the width less three gaps.
    // Integer division can leave a few pixels unused at the right edge.
    const int tileWidth = (width - (cols * kGap - kGap)) / cols;
    int total = 0;
    for (qsizetype i = 0; i < m_tiles.size(); i += cols) {
        int line = 0;
        for (qsizetype j = i; j < std::min<qsizetype>(i + cols, m_tiles.size()); ++j)
            line = std::max(line, m_tiles.at(j)->heightForWidth(tileWidth));
        // The gap is counted before each row except the first, so none is added below the last.
        total += line + (i > 0 ? kGap : 0);
    }
    return total;
}

// The preferred width is the four-column threshold, with the height the tiles need at that width.
QSize CycleHowItWorksGrid::sizeHint() const
{
    return QSize(kFourColumnsFrom, heightForWidth(kFourColumnsFrom));
}

// Places the tiles with the same arithmetic as heightForWidth(); a change to gaps, columns or row
// heights must be made in both, or the tiles will not fit the height reported. Each row is
// measured in full before any of its tiles is placed, because all of them take the tallest height.
void CycleHowItWorksGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int cols = columns();
    const int tileWidth = (width() - (cols * kGap - kGap)) / cols;
    int y = 0;
    for (qsizetype i = 0; i < m_tiles.size(); i += cols) {
        int line = 0;
        for (qsizetype j = i; j < std::min<qsizetype>(i + cols, m_tiles.size()); ++j)
            line = std::max(line, m_tiles.at(j)->heightForWidth(tileWidth));
        for (qsizetype j = i; j < std::min<qsizetype>(i + cols, m_tiles.size()); ++j)
            m_tiles.at(j)->setGeometry(int((j - i) * (tileWidth + kGap)), y, tileWidth, line);
        y += line + kGap;
    }
    // If the height received is not the one this width needs, the parent layout is asked to lay
    // out again. The comparison avoids a new request once the two match.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

} // namespace kelvra

#include "moc_cycle_how_it_works.cpp"
