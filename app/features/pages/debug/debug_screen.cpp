/*
 * Builds a scrolling column of headed sections whose tiles run debug actions, and reports every
 * non-empty outcome in one temporary status line. The constructor lays everything out once; after
 * that, work starts from a tile press, the route field or a show event. Actions that return text
 * at once go straight to showStatus, while those returning a task pass through runAsync, which
 * awaits the text and then calls showStatus. Showing a status also re-reads the info card, since
 * the action may have changed what it displays. Waits and callbacks that can outlast the screen
 * hold it through a QPointer and check it before use.
 */
#include "features/pages/debug/debug_screen.h"

#include "core/update/desktop_update_button.h"
#include "features/pages/debug/debug_action_tile.h"
#include "features/pages/debug/debug_panel_controller.h"
#include "features/pages/debug/debug_settings_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_debug_sheets.h"
#include "features/user/profile/cover/profile_covers_gallery.h"
#include "features/user/profile/widgets/header/avatar_frames_gallery.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/sheet_route.h"

#include <QGridLayout>
#include <array>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// How long showStatus waits before it clears the line again.
constexpr auto kStatusFor = std::chrono::seconds(3);
constexpr int kInfoLabelWidth = 130;
constexpr qreal kHeadingIcon = 24;
// Sheet heights are fractions handed to SheetOptions::maxHeightFraction; both galleries share the
// covers value.
constexpr qreal kSettingsSheetHeight = 0.6;
constexpr qreal kCoversSheetHeight = 0.92;

namespace accent {
// Five accents alias shared colour tokens and follow any change made there; green and teal are
// fixed values that exist only here.
constexpr ui::Rgba purple = ui::color::Accent;
constexpr ui::Rgba orange = ui::color::Warning;
constexpr ui::Rgba red = ui::color::Danger;
constexpr ui::Rgba gold = ui::color::Gold;
constexpr ui::Rgba blue = ui::color::Info;
constexpr ui::Rgba green{0xFF22C55E};
constexpr ui::Rgba teal{0xFF00C9A7};
} // namespace accent

namespace glyph {
// These code points lie in Unicode's private use area, so they show as icons only when drawn with
// a font that assigns them shapes.
constexpr char32_t bug = 0xE20C;
constexpr char32_t compass = 0xE09B;
constexpr char32_t database = 0xE0AD;
constexpr char32_t trash = 0xE18E;
constexpr char32_t eye = 0xE0BA;
constexpr char32_t chart = 0xE2A3;
constexpr char32_t refresh = 0xE145;
constexpr char32_t user = 0xE19F;
constexpr char32_t flame = 0xE0D2;
constexpr char32_t key = 0xE4A3;
constexpr char32_t bell = 0xE059;
constexpr char32_t bellOff = 0xE05A;
constexpr char32_t arrow = 0xE049;
constexpr char32_t image = 0xE0F6;
} // namespace glyph

// Makes a label that shows its text literally. QLabel guesses the format by default, so a value
// containing markup would be rendered as rich text without the PlainText setting. The colour goes
// in through the palette's WindowText role, which leaves the status box free to add a style sheet
// that sets only background, border and padding.
QLabel *panelLabel(const QString &text, ui::FontRole role, ui::Rgba color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(role));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    return label;
}
} // namespace

// The order of the addSection and addTile calls below is both the order on screen and the order
// reported by tileTitles, because each call appends. Moving a call moves its tile to another
// section; nothing else ties a tile to its heading.
DebugScreen::DebugScreen(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(bg);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width; otherwise it would stay at its own size hint
    // when the window is resized.
    scroll->setWidgetResizable(true);
    // A permanent bar keeps the viewport's width constant, so the rows do not shift sideways when
    // the status line appears and changes the content's height.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    auto *content = new QWidget();
    content->setAutoFillBackground(true);
    content->setPalette(bg);
    // addSection and addTile append to this layout, so it has to be set before the first of those
    // calls.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::Px40);
    m_column->setSpacing(ui::space::GapSmall);
    scroll->setWidget(content);

    auto *heading = new QHBoxLayout();
    heading->setSpacing(ui::space::Gap);
    heading->addWidget(new ui::IconGlyphView(ui::IconGlyph{glyph::bug, kHeadingIcon, ui::color::Danger.color()}, content));
    heading->addWidget(panelLabel(QStringLiteral("Debug Panel"), ui::FontRole::HeadlineMedium, ui::color::TextPrimary, content), 1);
    m_column->addLayout(heading);

    // Created empty and filled by showStatus. Word wrap lets a long outcome grow downwards instead
    // of widening the column.
    m_statusBox = panelLabel(QString(), ui::FontRole::BodySmall, ui::color::Gold, content);
    m_statusBox->setWordWrap(true);
    const QColor gold = ui::color::Gold.color();
    // Each arg() replaces every occurrence of the lowest numbered marker left, so the red, green
    // and blue values given once fill both rgba() groups. The calls must therefore stay in marker
    // order: %4 is the background's alpha, %5 the border width, %6 the border's alpha, %7 the
    // radius and %8 the padding. QColor::alpha() gives an integer from 0 to 255, a form Qt style
    // sheets accept in rgba().
    m_statusBox->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border: %5px solid rgba(%1,%2,%3,%6);"
                                              " border-radius: %7px; padding: %8px; }")
                                   .arg(gold.red())
                                   .arg(gold.green())
                                   .arg(gold.blue())
                                   .arg(ui::color::Gold.withAlpha(0.10).color().alpha())
                                   .arg(ui::space::Hairline)
                                   .arg(ui::color::Gold.withAlpha(0.30).color().alpha())
                                   .arg(int(ui::radius::Control))
                                   .arg(ui::space::Px10));
    // A hidden widget takes no room in a layout, so the column closes up until the first status.
    m_statusBox->hide();
    m_column->addWidget(m_statusBox);

    addSection(QStringLiteral("Info"));
    auto *card = new QWidget(content);
    card->setAutoFillBackground(true);
    QPalette cp = card->palette();
    cp.setColor(QPalette::Window, ui::color::Surface.color());
    card->setPalette(cp);
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard);
    grid->setHorizontalSpacing(ui::space::Gap);
    grid->setVerticalSpacing(ui::space::GapSmall);
    // The rows are read once here to create the labels; later reads in refreshInfo change only the
    // value texts.
    const auto rows = DebugPanelController::infoRows();
    for (int i = 0; i < rows.size(); ++i) {
        QLabel *label = panelLabel(rows[i].first, ui::FontRole::BodySmall, ui::color::TextMuted, card);
        label->setFixedWidth(kInfoLabelWidth);
        grid->addWidget(label, i, 0);
        QLabel *value = panelLabel(rows[i].second, ui::FontRole::BodySmall, ui::color::TextPrimary, card);
        // With the Ignored policy the text's width no longer counts as a minimum. A long value is
        // cut at the card's edge instead of pushing the whole column wider than the viewport.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(value, i, 1);
        // Kept in row order, because refreshInfo matches values to rows by index alone.
        m_infoValues << value;
    }
    m_column->addWidget(card);

    addSection(QStringLiteral("Navigation"));
    m_column->addWidget(panelLabel(QStringLiteral("Navegar para rota"), ui::FontRole::TitleSmall, ui::color::TextPrimary, content));
    auto *routeRow = new QHBoxLayout();
    m_route = new QLineEdit(content);
    m_route->setPlaceholderText(QStringLiteral("/hoje, /ai-chat, /timer..."));
    m_route->setFont(ui::font(ui::FontRole::BodyMedium));
    // Enter in the field and the button beside it both end in navigate().
    connect(m_route, &QLineEdit::returnPressed, this, &DebugScreen::navigate);
    routeRow->addWidget(m_route, 1);
    auto *go = new DesktopUpdateButton(QStringLiteral("Ir"), glyph::arrow, DesktopUpdateButton::Look::FilledGold, content);
    go->onPressed = [this] { navigate(); };
    routeRow->addWidget(go);
    m_column->addLayout(routeRow);

    addSection(QStringLiteral("Tour & Onboarding"));
    // The controller call returns its text directly here, so the tile can show it without going
    // through runAsync.
    addTile(glyph::compass, QStringLiteral("Resetar tour"), QStringLiteral("Marca tour como pendente. Feche e abra o app."),
            accent::purple, [this] { showStatus(DebugPanelController::resetTour()); });

    // The store's name becomes part of two tile titles, so looking those tiles up with tile()
    // needs the same name in the title.
    const QString store = DebugPanelController::storeName();
    addSection(QStringLiteral("Cache"));
    // The function returns a task, so runAsync takes its address and calls it on press; nothing is
    // started while the panel is being built.
    addTile(glyph::database, QStringLiteral("Limpar todos os caches"), QStringLiteral("CacheService, Profile, Streak, Simulados"),
            accent::orange, [this] { runAsync(&DebugPanelController::clearAllCaches); });
    addTile(glyph::trash, QStringLiteral("Limpar ") + store, QStringLiteral("Remove TODAS as chaves (nuclear)"), accent::red,
            [this] { showStatus(DebugPanelController::clearSettings()); });
    addTile(glyph::eye, QStringLiteral("Ver ") + store, QStringLiteral("Lista todas as chaves e valores"), accent::gold,
            [this] { openSettingsSheet(); });

    addSection(QStringLiteral("Ciclo de Estudos"));
    // Adds one tile per profile. The lambdas capture the profile by value because the loop
    // variable is gone by the time a tile is pressed.
    for (CycleDebugProfile profile : kCycleDebugProfiles) {
        const CycleDebugProfileSpec spec = cycleDebugProfileSpec(profile);
        addTile(glyph::chart, QStringLiteral("Inflar painel: ") + spec.label, spec.description, accent::blue,
                [this, profile] { runAsync([profile] { return DebugPanelController::seedCycleDashboard(profile); }); });
    }
    addTile(glyph::trash, QStringLiteral("Limpar cache do Ciclo"), QStringLiteral("Apaga fictícios e cache real; volta a ler do servidor"),
            accent::orange, [this] { runAsync(&DebugPanelController::clearCycleCache); });
    // The sheet opener also yields a task with a text, so its outcome reaches the status line once
    // that task finishes.
    for (CycleDebugSheet sheet : kCycleDebugSheets)
        addTile(glyph::chart, cycleDebugSheetTitle(sheet), cycleDebugSheetSubtitle(sheet), accent::purple,
                [this, sheet] { runAsync([this, sheet] { return openCycleDebugSheet(this, sheet); }); });

    addSection(QStringLiteral("Auth & Profile"));
    addTile(glyph::refresh, QStringLiteral("Refresh AuthGuardProvider"), QStringLiteral("Força recarga do estado de auth"),
            accent::purple, [this] { runAsync(&DebugPanelController::refreshAuthGuard); });
    addTile(glyph::user, QStringLiteral("Recarregar perfil"), QStringLiteral("Busca perfil atualizado do servidor"),
            accent::purple, [this] { runAsync(&DebugPanelController::refreshProfile); });
    addTile(glyph::flame, QStringLiteral("Ativar streak"), QStringLiteral("Força ativação do streak de hoje"), accent::orange,
            [this] { runAsync(&DebugPanelController::activateStreak); });
    // Decided once, during construction. Where the controller does not offer the copy the tile is
    // never created, so tile() returns null for its title.
    if (DebugPanelController::offersTokenCopy())
        addTile(glyph::key, QStringLiteral("Copiar Bearer token"), QStringLiteral("Copia o access_token da sessão atual"),
                accent::gold, [this] { showStatus(DebugPanelController::copyBearerToken()); });

    addSection(QStringLiteral("Notificações"));
    // The IDs in these subtitles are display text only; the controller functions receive no ID
    // from here.
    addTile(glyph::bell, QStringLiteral("Disparar — Ofensiva"), QStringLiteral("Força notificação de streak agora (ID 1200)"),
            accent::orange, [this] { runAsync(&DebugPanelController::fireStreakReminder); });
    addTile(glyph::bell, QStringLiteral("Disparar — Meta de Estudo"), QStringLiteral("Força notificação de meta diária agora (ID 1201)"),
            accent::purple, [this] { runAsync(&DebugPanelController::fireStudyGoalReminder); });
    addTile(glyph::bell, QStringLiteral("Disparar — Motivação Diária"), QStringLiteral("Força notificação motivacional agora (ID 1220)"),
            accent::gold, [this] { runAsync(&DebugPanelController::fireMotivationReminder); });
    addTile(glyph::bell, QStringLiteral("Disparar — Recap Semanal"), QStringLiteral("Força notificação de recap agora (ID 1202)"),
            accent::green, [this] { runAsync(&DebugPanelController::fireWeeklyRecapReminder); });
    addTile(glyph::bellOff, QStringLiteral("Cancelar todas as smart notifications"),
            QStringLiteral("Remove agendamentos de streak, meta, motivação e recap"), accent::red,
            [this] { runAsync(&DebugPanelController::cancelSmartReminders); });

    addSection(QStringLiteral("Export Preview (Mock)"));
    // This array and mockSubtitles are read with the same index, so both need the same order:
    // entry 1 pairs "Esta Semana" with the text about the last 7 days.
    const std::array<std::pair<ExportPeriod, const char *>, 4> mockExports{
        {{ExportPeriod::today, "Hoje"}, {ExportPeriod::thisWeek, "Esta Semana"},
         {ExportPeriod::thisMonth, "Este Mês"}, {ExportPeriod::thisYear, "Este Ano"}}};
    const std::array<QString, 4> mockSubtitles{QStringLiteral("Story 9:16 com dados do dia (mock)"),
                                               QStringLiteral("Story 9:16 com dados dos últimos 7 dias (mock)"),
                                               QStringLiteral("Story 9:16 com tendência mensal (mock)"),
                                               QStringLiteral("Story 9:16 com evolução anual (mock)")};
    for (size_t i = 0; i < mockExports.size(); ++i) {
        // Copied into a local so that the lambda keeps its own value after the loop and the array
        // are gone.
        const ExportPeriod period = mockExports[i].first;
        // The titles are narrow literals with accented letters such as "Este Mês", hence the
        // explicit decoding from UTF-8. Pressing one of these tiles opens the preview and sets no
        // status.
        addTile(glyph::image, QStringLiteral("Export — ") + QString::fromUtf8(mockExports[i].second), mockSubtitles[i],
                accent::teal, [this, period] { DebugPanelController::openExportMockPreview(this, period); });
    }
    addSection(QStringLiteral("Perfil"));
    addTile(glyph::image, QStringLiteral("Capas do perfil"), QStringLiteral("As 23 capas nas duas alturas do herói, em qualquer cor"),
            accent::purple, [this] { openCoversGallery(); });
    addTile(glyph::user, QStringLiteral("Molduras"), QStringLiteral("As nove molduras em todos os tons e o herói do perfil"),
            accent::gold, [this] { openFramesGallery(); });
    // Takes up the spare height when the viewport is taller than the content, so the rows stay
    // together at the top.
    m_column->addStretch(1);
}

// Each press builds a new gallery without a parent and hands it to the route; the screen keeps no
// pointer to it.
void DebugScreen::openCoversGallery()
{
    ui::SheetOptions options;
    options.maxHeightFraction = kCoversSheetHeight;
    ui::SheetRoute::show(this, new ProfileCoversGallery(), options);
}

// Works like openCoversGallery, with the same height limit and another gallery widget.
void DebugScreen::openFramesGallery()
{
    ui::SheetOptions options;
    options.maxHeightFraction = kCoversSheetHeight;
    ui::SheetRoute::show(this, new AvatarFramesGallery(), options);
}

// Appends a heading in capitals, so "Perfil" shows as "PERFIL". The label starts as a child of the
// screen, but adding it to m_column moves it under the scrolled content, so it scrolls with the
// rows.
void DebugScreen::addSection(const QString &title)
{
    QLabel *label = panelLabel(title.toUpper(), ui::FontRole::LabelSmall, ui::color::TextMuted, this);
    QFont f = label->font();
    f.setBold(true);
    // AbsoluteSpacing adds 1.2 pixels between letters; the other spacing type would read the
    // number as a percentage.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(f);
    m_column->addSpacing(ui::space::GapSmall);
    m_column->addWidget(label);
}

// Creates a tile, appends it to the column and records it in m_tiles, which tile() and
// tileTitles() search. As in addSection, adding it to the layout moves it from the screen to the
// scrolled content.
DebugActionTile *DebugScreen::addTile(char32_t icon, const QString &title, const QString &subtitle, ui::Rgba accent,
                                      std::function<void()> action)
{
    auto *tile = new DebugActionTile(icon, title, subtitle, accent, this);
    tile->onPressed = std::move(action);
    m_column->addWidget(tile);
    m_tiles << tile;
    return tile;
}

// Finds a tile by its exact title, including case and accents. The first match in creation order
// wins, so titles should stay unique; an unknown title gives null.
DebugActionTile *DebugScreen::tile(const QString &title) const
{
    for (DebugActionTile *t : m_tiles)
        if (t->title() == title)
            return t;
    return nullptr;
}

// Lists the tiles in creation order; section headings are not included.
QStringList DebugScreen::tileTitles() const
{
    QStringList titles;
    for (const DebugActionTile *t : m_tiles)
        titles << t->title();
    return titles;
}

// Reads the labels themselves, so it returns what was last put on screen and does not ask the
// controller again.
QStringList DebugScreen::infoValues() const
{
    QStringList values;
    for (const QLabel *l : m_infoValues)
        values << l->text();
    return values;
}

// Rewrites the value texts in place and leaves the row captions as they were built. Both bounds
// are checked because the controller may return a different number of rows later: with 5 labels
// and 6 rows the sixth is ignored, and with 4 rows the fifth label keeps its old text.
void DebugScreen::refreshInfo()
{
    const auto rows = DebugPanelController::infoRows();
    for (int i = 0; i < rows.size() && i < m_infoValues.size(); ++i)
        m_infoValues[i]->setText(rows[i].second);
}

// Re-reads the info rows whenever the panel is shown, since the state they describe can change
// while it is out of view.
void DebugScreen::showEvent(QShowEvent *event)
{
    refreshInfo();
    QWidget::showEvent(event);
}

// Shows an outcome and schedules its removal. An empty text returns early: it leaves the current
// status alone, emits nothing and does not refresh the info card.
void DebugScreen::showStatus(const QString &text)
{
    if (text.isEmpty())
        return;
    // Stored before the signal goes out, so a listener that calls status() already gets the new
    // text.
    m_status = text;
    m_statusBox->setText(text);
    m_statusBox->show();
    Q_EMIT statusChanged(m_status);
    refreshInfo();
    // Each status has its own timer on the app's clock; none cancels another's.
    fireAndForget(
        [](QPointer<DebugScreen> self) -> QCoro::Task<> {
            // With one text shown at 0 s and another at 2 s, the first wait ends at 3 s and clears
            // the second text; the second wait ends at 5 s and emits an empty status again.
            // Listeners must accept repeated empty texts.
            co_await delayFor(kStatusFor);
            // The screen may have been destroyed during the wait, so this check has to stay
            // between the co_await and the first use of self.
            if (!self)
                co_return;
            self->m_status.clear();
            self->m_statusBox->hide();
            Q_EMIT self->statusChanged(self->m_status);
        }(this),
        "debug status");
}

// Runs an action that yields its text later and shows that text when it arrives. Presses are not
// queued: several actions can be pending at once, and their texts appear in the order they finish.
void DebugScreen::runAsync(std::function<QCoro::Task<QString>()> action)
{
    QPointer<DebugScreen> self(this);
    // The coroutine lambda captures nothing and takes its data as parameters. Parameters are kept
    // in the coroutine's frame, whereas captures live in the lambda object, which is destroyed at
    // the end of this statement while the action may still be waiting.
    fireAndForget([](QPointer<DebugScreen> screen, std::function<QCoro::Task<QString>()> run) -> QCoro::Task<> {
        const QString status = co_await run();
        // If the screen is gone by now the text is dropped; the action itself has still run to its
        // end.
        if (screen)
            screen->showStatus(status);
    }(self, std::move(action)), "debug action");
}

// Passes the field's text on as typed and leaves judging it to the controller. The field is
// emptied only when navigation happened, so a rejected route stays there to be corrected; the
// status is shown in both cases.
void DebugScreen::navigate()
{
    const auto outcome = DebugPanelController::navigateTo(m_route->text());
    if (outcome.navigated)
        m_route->clear();
    showStatus(outcome.status);
}

void DebugScreen::openSettingsSheet()
{
    // The entries are read at the moment of the press, so the sheet shows a snapshot and does not
    // follow later changes to the store.
    auto *sheet = new DebugSettingsSheet(DebugPanelController::storeName(), DebugPanelController::settingsEntries());
    QPointer<DebugScreen> self(this);
    // The sheet calls this after asking its route to close, and the screen may no longer exist
    // then, hence the guarded pointer.
    sheet->onCopied = [self] {
        if (self)
            self->showStatus(QStringLiteral("Copiado para clipboard."));
    };
    ui::SheetOptions options;
    options.maxHeightFraction = kSettingsSheetHeight;
    ui::SheetRoute::show(this, sheet, options);
}

} // namespace kelvra

#include "moc_debug_screen.cpp"
