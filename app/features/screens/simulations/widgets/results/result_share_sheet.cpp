/*
 * Builds the share sheet with its action tiles and drives an export from tap to toast. show()
 * wraps the same ResultShareSheet in a dialog or a bottom sheet. The constructor lays out the
 * preview and an empty actions area, then resolveActions() fills m_available and rebuildActions()
 * turns that into tiles. A tap enters run() with the action's label, which captures the card,
 * passes the bytes to the action and reports the outcome. m_available and m_running are the shared
 * state: the tiles are a snapshot of both, so a change shows only after another rebuildActions().
 * The sheet can be destroyed during a wait, so run() and resolveActions() check a QPointer after
 * each one.
 */
#include "features/screens/simulations/widgets/results/result_share_sheet.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/export/capture_boundary.h"
#include "core/export/card_share_action.h"
#include "core/export/copy_card_action.h"
#include "core/export/fitted_card_area.h"
#include "core/export/instagram_story_action.h"
#include "core/export/save_card_action.h"
#include "core/export/story_capture_service.h"
#include "core/export/system_share_action.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/async/async.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kShareTileRatio = 3.1;
constexpr int kShareTileGap = 8;
constexpr int kShareTileHeight = 52;
constexpr int kShareIcon = 20;
// Used both for the bottom sheet's layout margins and for the width arithmetic in sizeTiles(); the
// two must keep using the same value or the tile ratio drifts.
constexpr int kSharePad = 20;
constexpr double kShareTileBorder = 0.1;
constexpr double kShareTileBorderHover = 0.22;
constexpr double kShareTileFill = 0.04;
constexpr double kShareTileFillHover = 0.09;
const QString kShareTitle = QStringLiteral("Compartilhar resultado");

// The text colour at an opacity between base and hover: halfway through the hover animation the
// fill is (0.04 + 0.09) / 2 = 0.065.
QColor shareTileLook(double base, double hover, double t)
{
    return ui::color::TextPrimary.withAlpha(ui::lerp(base, hover, t)).color();
}
} // namespace

// The action is borrowed, as the sheet's m_candidates owns it; the tile reads its label here and
// its icon at every paint. Whether it runs is fixed for the tile's life, so a change of state
// needs a new tile from rebuildActions().
ResultShareActionTile::ResultShareActionTile(const CardShareAction *action, bool running, QWidget *parent)
    : QWidget(parent), m_action(action), m_label(action->label()), m_running(running)
{
    setAccessibleName(m_label);
    if (running)
        m_spinner = new ConfigSpinner(kShareIcon, ui::color::TextPrimary, this);
    setMinimumHeight(kShareTileHeight);
}

void ResultShareActionTile::setHovered(bool hovered)
{
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms140);
}

QSize ResultShareActionTile::sizeHint() const
{
    return {int(kShareTileHeight * kShareTileRatio), kShareTileHeight};
}

void ResultShareActionTile::resizeEvent(QResizeEvent *)
{
    // The same spot paintEvent() gives the icon, so the spinner replaces it without moving the
    // label. In a tile 52 high the top edge is (52 - 20) / 2 = 16.
    if (m_spinner)
        m_spinner->move(ui::space::Px14, (height() - kShareIcon) / 2);
}

void ResultShareActionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = m_hover.value();
    p.setPen(QPen(shareTileLook(kShareTileBorder, kShareTileBorderHover, h), 1));
    p.setBrush(shareTileLook(kShareTileFill, kShareTileFillHover, h));
    // The half-pixel inset centres the 1 px pen inside the widget; on the bare rect half of the
    // border would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    const QRectF icon(ui::space::Px14, (height() - kShareIcon) / 2.0, kShareIcon, kShareIcon);
    if (!m_running)
        m_action->paintIcon(p, icon, ui::color::TextPrimary);
    p.setFont(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextPrimary.color());
    // What is left after the icon, a gap and an equal margin on the right. Longer labels are
    // elided to this width.
    const QRectF text(icon.right() + ui::space::Px10, 0, width() - icon.right() - ui::space::Px10 - ui::space::Px10, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(text.width())));
}

QSize ResultShareSheet::previewSize(bool wide, int windowHeight)
{
    // The height comes from the window and the width follows at 9:16. Wide with a 700 px window:
    // 700 - 200 = 500, so 281 × 500. Narrow with 844: 0.56 × 844 rounds to 473, so 266 × 473. The
    // clamps keep the card within 380 to 600 or 300 to 560 in very small or large windows.
    const int h = wide ? std::clamp(windowHeight - 200, 380, 600) : std::clamp(int(std::lround(0.56 * windowHeight)), 300, 560);
    return {int(std::lround(h * 9.0 / 16.0)), h};
}

QCoro::Task<> ResultShareSheet::show(QWidget *context, SimulationResultModel result)
{
    if (!context)
        co_return;
    const QUrl address(PdfWebAddress::fromBuild().httpsUrl);
    const int windowHeight = context->window() ? context->window()->height() : 844;
    if (DesktopDialog::applies(context)) {
        // The builder holds copies, so it doesn't depend on this coroutine's locals when the
        // dialog calls it.
        std::function<QWidget *()> builder = [result, address, windowHeight]() -> QWidget * {
            auto *sheet = new ResultShareSheet(result, true, address, windowHeight);
            auto *close = new CustomDialogButton(QStringLiteral("Fechar"), 0, false, false);
            close->onPressed = [close] { DesktopDialog::close(close); };
            DesktopDialogOptions options;
            options.icon = result_glyph::Share;
            options.accent = ui::color::Accent.color();
            options.title = kShareTitle;
            options.subtitle = QStringLiteral("O card sai em alta, no formato do story.");
            options.body = sheet;
            options.actions = {close};
            options.maxWidth = kDialogMaxWidth;
            options.scrollable = false;
            return new DesktopDialog(options);
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.barrierLabel = kShareTitle;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new ResultShareSheet(std::move(result), false, address, windowHeight), options);
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

ResultShareSheet::ResultShareSheet(SimulationResultModel result, bool wide, QUrl webAddress, int windowHeight, QWidget *parent)
    : QWidget(parent), m_result(std::move(result)), m_wide(wide)
{
    setObjectName(QStringLiteral("ResultShareSheet"));
    setAccessibleName(kShareTitle);
    // The order here is the order in which the actions are asked and in which their tiles appear.
    m_candidates.push_back(std::make_unique<SaveCardAction>(QString::fromLatin1(kFileName)));
    m_candidates.push_back(std::make_unique<CopyCardAction>());
    m_candidates.push_back(std::make_unique<InstagramStoryAction>());
    m_candidates.push_back(std::make_unique<SystemShareAction>(QString::fromLatin1(kFileName), QString::fromUtf8(kShareText)));

    m_boundary = new CaptureBoundary(new ResultShareCard(m_result, std::move(webAddress)),
                                     QSizeF(ResultShareCard::kWidth, ResultShareCard::kHeight));
    // Kept apart from the preview's current size: fitPreview() may shrink the preview, and both it
    // and sizeHint() need the original to get back to.
    m_previewWanted = previewSize(wide, windowHeight);
    m_preview = new CardPreview(m_boundary, true);
    m_preview->setFixedSize(m_previewWanted);
    m_actionsArea = new QWidget;
    if (wide) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Px24);
        row->addWidget(m_preview, 0, Qt::AlignTop);
        row->addWidget(m_actionsArea, 1, Qt::AlignTop);
    } else {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(kSharePad, ui::space::Px12, kSharePad, kSharePad);
        col->setSpacing(ui::space::Px16);
        // Only reserves the space and position of the grab handle; paintEvent() finds it by its
        // object name and draws the bar there.
        auto *handle = new QWidget;
        handle->setFixedSize(40, 4);
        handle->setObjectName(QStringLiteral("handle"));
        col->addWidget(handle, 0, Qt::AlignHCenter);
        col->addWidget(new ui::TextBlockView(kShareTitle, ui::TextStyle{18, ui::FontWeight::Bold}, ui::color::TextPrimary, 1));
        col->addWidget(m_preview, 0, Qt::AlignHCenter);
        col->addWidget(m_actionsArea);
    }
    // m_available is still unset, so this first call puts up the spinner. It has to come before
    // resolveActions(), since a QCoro task starts running at once and may reach its own
    // rebuildActions() before the constructor returns.
    rebuildActions();
    fireAndForget(resolveActions(), "share sheet actions");
}

ResultShareSheet::~ResultShareSheet()
{
    // Runs before the members and the remaining child widgets are torn down. A deleted QObject
    // leaves its parent's child list, so that later teardown can't delete it twice.
    delete m_boundary;
}

ResultShareCard *ResultShareSheet::card() const
{
    return m_boundary ? m_boundary->findChild<ResultShareCard *>() : nullptr;
}

std::optional<QStringList> ResultShareSheet::availableLabels() const
{
    // No value means the candidates are still being asked; an empty list means all have answered
    // and none is available.
    if (!m_available)
        return std::nullopt;
    QStringList out;
    for (const CardShareAction *a : *m_available)
        out << a->label();
    return out;
}

SimTappable *ResultShareSheet::actionTile(const QString &label) const
{
    for (SimTappable *t : m_tiles)
        if (t->accessibleName() == label)
            return t;
    return nullptr;
}

CardShareAction *ResultShareSheet::find(const QString &label) const
{
    // Searches the available actions only, so a label that is unknown, unavailable or asked for
    // too early gives null and run() returns without doing anything.
    if (!m_available)
        return nullptr;
    for (CardShareAction *a : *m_available)
        if (a->label() == label)
            return a;
    return nullptr;
}

bool ResultShareSheet::open() const
{
    return isVisible();
}

QCoro::Task<> ResultShareSheet::resolveActions()
{
    QPointer<ResultShareSheet> self(this);
    std::vector<CardShareAction *> candidates;
    for (const auto &a : m_candidates)
        candidates.push_back(a.get());
    std::vector<CardShareAction *> available;
    for (CardShareAction *action : candidates) {
        const bool yes = co_await action->isAvailable();
        // The actions belong to the sheet, so once it is gone the remaining candidate pointers
        // dangle and the loop must not go on.
        if (!self)
            co_return;
        if (yes)
            available.push_back(action);
    }
    // Published in one step after the loop, so rebuildActions() never sees a half-filled list.
    self->m_available = std::move(available);
    self->rebuildActions();
}

void ResultShareSheet::rebuildActions()
{
    // Cleared first, because the tiles these pointers name are about to be deleted and sizeTiles()
    // or actionTile() would otherwise follow them.
    m_tiles.clear();
    // Qt refuses a second layout on a widget that still has one, so the old grid goes at once.
    // Deleting a layout leaves its widgets alive; the loop below deals with those.
    delete m_actionsArea->layout();
    // Hidden at once: a tile or the spinner waiting for its deferred delete would still be
    // painted over the new ones.
    for (QWidget *w : m_actionsArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        w->hide();
        // Deferred because a tap leads through run() back into this method, while the tapped
        // tile's own handler is still on the call stack.
        w->deleteLater();
    }
    auto *grid = new QGridLayout(m_actionsArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kShareTileGap);
    if (!m_available) {
        grid->addWidget(new ConfigSpinner(18, ui::color::TextBody), 0, 0, Qt::AlignHCenter | Qt::AlignTop);
        Q_EMIT actionsChanged();
        return;
    }
    const int columns = m_wide ? 1 : 2;
    int i = 0;
    QPointer<ResultShareSheet> self(this);
    for (CardShareAction *action : *m_available) {
        const QString label = action->label();
        const bool running = m_running == label;
        auto *tile = new ResultShareActionTile(action, running);
        std::function<void()> onTap;
        // While an action runs, no tile gets a handler. The handler keeps the label instead of the
        // action pointer, and run() looks the action up again at the tap.
        if (!m_running)
            onTap = [self, label] {
                if (self)
                    fireAndForget(self->run(label), "share action");
            };
        auto *tap = new SimTappable({}, onTap);
        tap->layout()->addWidget(tile);
        tap->setAccessibleName(label);
        connect(tap, &SimTappable::hoveredChanged, tile, &ResultShareActionTile::setHovered);
        grid->addWidget(tap, i / columns, i % columns);
        m_tiles.append(tap);
        ++i;
    }
    // After the loop i is the first row below the tiles; it takes the spare height so that the
    // single column stays packed at the top.
    if (m_wide)
        grid->setRowStretch(i, 1);
    sizeTiles();
    Q_EMIT actionsChanged();
}

// The label is taken by value because it must outlive the waits, and the tile whose handler passed
// it is replaced by the rebuildActions() call below.
QCoro::Task<> ResultShareSheet::run(QString label)
{
    if (m_running)
        co_return;
    CardShareAction *action = find(label);
    if (!action || !m_boundary)
        co_return;
    QPointer<ResultShareSheet> self(this);
    // Set before the first wait, so a second tap during the capture already returns at the top.
    // The rebuild then shows the spinner in the tapped tile.
    m_running = label;
    rebuildActions();
    QWidget *boundary = m_boundary;
    const std::optional<QByteArray> bytes = co_await StoryCaptureService::captureBytes(boundary, kCaptureRatio);
    if (!self)
        co_return;
    // A failed capture skips the action but still reaches the end of the method, where m_running
    // is cleared and the tiles can be tapped again.
    if (!bytes) {
        if (self->open())
            AppMessage::error(self, QStringLiteral("Não deu para gerar a imagem."));
    } else {
        std::optional<CardShareResult> outcome;
        try {
            outcome = co_await action->execute(*bytes);
        } catch (...) {
            // An action is not meant to raise; if one does, the sheet stays usable.
            outcome = CardShareResult::failure(QStringLiteral("Algo deu errado."));
        }
        if (!self)
            co_return;
        // A cancelled action ends without a toast, as the user chose that. Otherwise the action's
        // own text is shown, with a general one when it gives none.
        if (self->open() && !outcome->cancelled) {
            if (outcome->success)
                AppMessage::success(self, outcome->message.value_or(QStringLiteral("Pronto!")), {}, outcome->action);
            else
                AppMessage::error(self, outcome->error.value_or(QStringLiteral("Algo deu errado.")));
        }
    }
    if (!self)
        co_return;
    // Cleared before the rebuild, which reads it; the other way round the new tiles would again
    // have a spinner and no handlers.
    self->m_running.reset();
    if (self->open())
        self->rebuildActions();
}

// Compact tiles are 3.1 times as wide as high.
void ResultShareSheet::sizeTiles()
{
    if (m_wide)
        return;
    // Two columns share what the side margins and the gap leave. A sheet 390 wide gives (390 - 40
    // - 8) / 2 = 171, and 171 / 3.1 rounds to a height of 55. Narrow sheets stop at 44.
    const int tileWidth = (width() - 2 * kSharePad - kShareTileGap) / 2;
    const int h = std::max(kShareTileHeight - 8, int(std::lround(tileWidth / kShareTileRatio)));
    for (SimTappable *t : m_tiles)
        t->setFixedHeight(h);
}

void ResultShareSheet::fitPreview()
{
    if (!m_wide)
        return;
    const int h = std::min(m_previewWanted.height(), height());
    const QSize fitted = h < m_previewWanted.height() ? QSize(int(std::lround(h * 9.0 / 16.0)), h) : m_previewWanted;
    // Setting a fixed size asks for a new layout and so possibly another resize; skipping an
    // unchanged size lets that settle.
    if (fitted != m_preview->size())
        m_preview->setFixedSize(fitted);
}

QSize ResultShareSheet::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    if (!m_wide)
        return natural;
    // Swaps the preview's current width for the wanted one: with a preview shrunk from 338 to 281
    // the hint is 57 wider than the layout's own.
    return {natural.width() - m_preview->width() + m_previewWanted.width(),
            std::max(m_previewWanted.height(), m_actionsArea->sizeHint().height())};
}

void ResultShareSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeTiles();
    fitPreview();
}

int ResultShareSheet::heightForWidth(int width) const
{
    return simSheetHeightForWidth(this, width);
}

void ResultShareSheet::paintEvent(QPaintEvent *)
{
    // Only the bottom sheet paints a surface and a handle; the wide form leaves both out.
    if (m_wide)
        return;
    paintSimSheetSurface(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (auto *handle = findChild<QWidget *>(QStringLiteral("handle"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        p.drawRoundedRect(QRectF(handle->geometry()), ui::radius::Handle, ui::radius::Handle);
    }
}

} // namespace kelvra

#include "moc_result_share_sheet.cpp"
