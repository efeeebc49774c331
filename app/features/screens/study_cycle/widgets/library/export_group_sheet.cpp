/*
 * Builds the sheet that writes one study group to a .kvx file and runs the export behind it.
 * show() hands a builder to the planning presenter, and build() wraps one panel either in a
 * desktop dialog or in the phone card, lending the panel's button to that frame. The panel keeps
 * the switch values, which the tiles report as they flip. Its export coroutine copies its inputs
 * before it first suspends and checks after each wait that the panel still lives. Once the file is
 * saved the sheet closes, a message names the file, and the same bytes go to the system share.
 */
#include "features/screens/study_cycle/widgets/library/export_group_sheet.h"

#include "core/utils/counted_word.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_header.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/library/cycle_file_sheet_parts.h"
#include "platform/async/async.h"
#include "platform/system/downloads_saver.h"
#include "platform/system/haptics.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kExportGlyphLayers = 0xE529;   // layers
constexpr char32_t kExportGlyphClock = 0xE304;    // calendar-clock
constexpr char32_t kExportGlyphSliders = 0xE29A;  // sliders-horizontal
constexpr char32_t kExportGlyphLock = 0xE10B;     // lock
constexpr char32_t kExportGlyphDownload = 0xE0B2; // download
constexpr int kExportSheetSignatureMax = 40;
constexpr qreal kExportTileIcon = 17;
constexpr qreal kExportLockIcon = 15;
constexpr qreal kExportTrackWidth = 36;
constexpr qreal kExportTrackHeight = 20;

// One line of what the file holds: icon, title over subtitle, and a lock (always in) or a
// switch in the accent. A press flips an unlocked, enabled tile and reports the new value.
class ExportChecklistTile : public ui::Pressable {
public:
    ExportChecklistTile(const Responsive &r, char32_t icon, QString title, QString subtitle, QColor accent, bool locked)
        : m_icon(icon), m_accent(accent), m_locked(locked), m_pad(r.space(12)), m_iconSize(r.icon(kExportTileIcon)),
          m_title(std::move(title), cyclehome::textStyle(r, 13, ui::FontWeight::SemiBold)),
          m_subtitle(std::move(subtitle), cyclehome::textStyle(r, 11))
    {
        m_subtitle.setMaxLines(2);
        ui::setAccessibleRole(this, locked ? QAccessible::StaticText : QAccessible::CheckBox);
        setAccessibleName(m_title.text());
        setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // Fixed vertically with height for width: the layout takes the height from
        // heightForWidth() at the width it grants, so a wrapped subtitle makes the tile taller.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The test for a locked tile is what keeps it inert when pressed. The value flips before
        // the repaint and the callback, so both see the new one.
        onPressed = [this] {
            if (m_locked || !isEnabled())
                return;
            m_value = !m_value;
            update();
            if (onToggled)
                onToggled(m_value);
        };
    }

    // May be left empty. It is not called for the starting value, so an owner that mirrors the
    // switch has to start from false too.
    std::function<void(bool)> onToggled;
    [[nodiscard]] bool value() const { return m_value; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // Must use the same text width as paintEvent(); another one would wrap the subtitle at
        // other places and this height would no longer fit it. Rounding up keeps a fraction of the
        // last line from being cut.
        const qreal w = textWidth(width);
        return int(std::ceil(2 * m_pad + m_title.layout(w) + ui::space::GapText + m_subtitle.layout(w)));
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(360)}; }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            update();
        ui::Pressable::changeEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(cyclehome::PanelBorder));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px12, ui::radius::Px12);
        const qreal w = textWidth(width());
        ui::IconGlyph{m_icon, m_iconSize, m_accent}.paint(p, QRectF(m_pad, (height() - m_iconSize) / 2, m_iconSize, m_iconSize));
        const qreal left = m_pad + m_iconSize + ui::space::Gap;
        // Laid out again at the current width: both blocks are shared with heightForWidth(), which
        // may last have been asked about another width, and m_title.height() below depends on the
        // latest layout.
        const qreal texts = m_title.layout(w) + ui::space::GapText + m_subtitle.layout(w);
        const qreal top = (height() - texts) / 2;
        m_title.paint(p, QPointF(left, top), QColor(cyclehome::White));
        m_subtitle.paint(p, QPointF(left, top + m_title.height() + ui::space::GapText), QColor(cyclehome::GreyDim));
        const qreal right = width() - m_pad;
        if (m_locked) {
            const qreal s = kExportLockIcon;
            ui::IconGlyph{kExportGlyphLock, s, QColor(cyclehome::GreyDim)}.paint(p, QRectF(right - s, (height() - s) / 2, s, s));
            return;
        }
        const QRectF track(right - kExportTrackWidth, (height() - kExportTrackHeight) / 2, kExportTrackWidth, kExportTrackHeight);
        QColor trackInk = m_value ? m_accent : QColor(cyclehome::GhostBorder);
        if (!isEnabled())
            trackInk.setAlphaF(0.5);
        p.setBrush(trackInk);
        p.drawRoundedRect(track, kExportTrackHeight / 2, kExportTrackHeight / 2);
        // The knob is 20 - 6 = 14 across with 3 of track around it. On the 36-wide track it starts
        // 3 from the left edge when off and 36 - 3 - 14 = 19 when on.
        const qreal knob = kExportTrackHeight - 6;
        const qreal x = m_value ? track.right() - 3 - knob : track.left() + 3;
        p.setBrush(QColor(cyclehome::White));
        p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
    }

private:
    // What is left for the texts after both pads, the icon, two gaps and the lock or switch. With
    // a pad of 12 and an icon of 17, a 360-wide tile leaves 360 - 24 - 17 - 36 = 283 less two gaps
    // beside a switch. The floor of 1 keeps the width positive on a very narrow tile.
    [[nodiscard]] qreal textWidth(int width) const
    {
        return std::max<qreal>(1, width - 2 * m_pad - m_iconSize - ui::space::Gap - (m_locked ? kExportLockIcon : kExportTrackWidth)
                                      - ui::space::Gap);
    }

    char32_t m_icon;
    QColor m_accent;
    bool m_locked;
    bool m_value = false;
    qreal m_pad;
    qreal m_iconSize;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
};

// The body with the sheet's state: the two switches, the signature and the exporting flag.
class ExportGroupPanel : public QWidget {
public:
    // The panel holds its own copy of the group but only a weak pointer to the controller. If the
    // controller goes away, the export still runs, without the windows and the state it would have
    // given.
    ExportGroupPanel(const Responsive &r, StudyCycleController *controller, StudyCycleGroup group)
        : m_controller(controller), m_group(std::move(group))
    {
        setObjectName(QStringLiteral("ExportGroupPanel"));
        const QColor accent = parseHexColor(m_group.colorHex).color();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(cycleText(r, QStringLiteral("O que vai no arquivo .kvx"), 13, ui::FontWeight::SemiBold, cyclehome::White, 0));
        column->addSpacing(ui::space::Px4);
        column->addWidget(cycleText(r, QStringLiteral("Nunca inclui progresso, XP ou tempo investido, só a estrutura, pra qualquer aluno poder "
                                                      "reaproveitar."),
                                    11.5, ui::FontWeight::Regular, cyclehome::GreyDim, 0));
        column->addSpacing(ui::space::Px12);
        const QString counts = counted(m_group.subjects().size(), QStringLiteral("matéria"), QStringLiteral("matérias")) + QStringLiteral(" · ")
                               + counted(m_group.topicsCount(), QStringLiteral("conteúdo"), QStringLiteral("conteúdos")) + QStringLiteral(", com peso e dificuldade");
        column->addWidget(new ExportChecklistTile(r, kExportGlyphLayers, QStringLiteral("Matérias e conteúdos"), counts, accent, true));
        column->addSpacing(ui::space::Px10);
        m_windowsTile = new ExportChecklistTile(r, kExportGlyphClock, QStringLiteral("Horários de estudo"),
                                                QStringLiteral("Suas janelas de horário salvas"), accent, false);
        m_windowsTile->setObjectName(QStringLiteral("ExportWindowsTile"));
        m_windowsTile->onToggled = [this](bool on) { m_withWindows = on; };
        column->addWidget(m_windowsTile);
        column->addSpacing(ui::space::Px10);
        m_prefsTile = new ExportChecklistTile(r, kExportGlyphSliders, QStringLiteral("Preferências e compromissos fixos"),
                                              QStringLiteral("Duração do bloco, pausa, revisão e dias fixos (ex: Redação toda segunda)"), accent,
                                              false);
        m_prefsTile->setObjectName(QStringLiteral("ExportPreferencesTile"));
        m_prefsTile->onToggled = [this](bool on) { m_withPreferences = on; };
        column->addWidget(m_prefsTile);
        column->addSpacing(ui::space::Px16);
        column->addWidget(cycleText(r, QStringLiteral("Assinatura (opcional)"), 13, ui::FontWeight::SemiBold, cyclehome::White, 0));
        column->addSpacing(ui::space::Px8);
        PlanningTextFieldSpec spec;
        spec.hint = QStringLiteral("Ex: apelido de quem montou");
        spec.maxChars = kExportSheetSignatureMax;
        m_signature = new PlanningTextField(spec);
        m_signature->setObjectName(QStringLiteral("ExportSignature"));
        column->addWidget(m_signature);

        // Not added to the column: build() places the button in the frame's own action area. Its
        // handler keeps a bare pointer to the panel, so both have to live in the same sheet.
        m_button = new PlanningMainButton(QStringLiteral("Exportar .kvx"), kExportGlyphDownload, QStringLiteral("Exportando..."));
        m_button->setObjectName(QStringLiteral("ExportButton"));
        m_button->setAccent(accent);
        m_button->onPressed = [this] { fireAndForget(runExport(), "cycle export"); };
    }

    [[nodiscard]] PlanningMainButton *button() const { return m_button; }
    // Called by build() once the frame exists, since these controls belong to the frame. A null
    // entry is fine: setExporting() passes over it, as it does over a control deleted in the
    // meantime.
    void setCloseControls(QList<QWidget *> controls)
    {
        for (QWidget *c : controls)
            m_closeControls << c;
    }

private:
    // Locks or frees the sheet as a whole, so the choices on screen stay those being written and
    // the sheet's own buttons do not close it halfway.
    void setExporting(bool on)
    {
        m_exporting = on;
        m_button->setBusy(on);
        m_windowsTile->setEnabled(!on);
        m_prefsTile->setEnabled(!on);
        m_signature->setEnabled(!on);
        for (const QPointer<QWidget> &c : m_closeControls)
            if (c)
                c->setEnabled(!on);
    }

    // Success leaves m_exporting set, as the sheet is going away; only the catch block unlocks it
    // for another try. The flag is set before the first wait, so a second press during an export
    // returns at once.
    QCoro::Task<> runExport()
    {
        if (m_exporting)
            co_return;
        setExporting(true);
        system::Haptics::current().selectionClick();
        // From here on the panel may be deleted at any wait. These locals live in the coroutine's
        // own frame and survive that, which members do not, so the inputs are copied now. The
        // message is tied to the window, because the panel is closed before the message appears.
        QPointer<ExportGroupPanel> self(this);
        const PlanningLiveness live(this);
        QPointer<QWidget> toastContext(window());
        QPointer<StudyCycleController> controller(m_controller);
        const StudyCycleGroup group = m_group;
        const bool withWindows = m_withWindows;
        const bool withPreferences = m_withPreferences;
        const QString signature = m_signature->text();
        try {
            // No value means that the windows were not loaded, because the switch is off or the
            // controller is gone; a loaded but empty list is something else.
            std::optional<QList<StudyWindow>> windows;
            if (withWindows && controller) {
                windows = co_await controller->loadWindows();
                if (!live.alive())
                    co_return;
            }
            // Read after the wait, so it is the state the controller has now, not the one from
            // when the button was pressed.
            std::optional<StudyCycleState> state;
            if (controller && controller->state())
                state = *controller->state();
            const QByteArray bytes =
                StudyCycleExportService::instance().buildExportBytes(signature, group, withPreferences, withWindows, state, windows);
            // The number goes only into the saved name. With ENEM_2026.kvx already in the folder,
            // the group "ENEM 2026" is saved under the stem "ENEM_2026 (1)" but shared as
            // "ENEM_2026.kvx".
            const QString base = ExportGroupSheet::baseName(group.label);
            const QString stem = freeStem(base);
            const QString path = co_await system::DownloadsSaver::current().save(stem, QStringLiteral("kvx"),
                                                                                 QStringLiteral("application/json"), bytes);
            // The save is done at this point; if the sheet is gone, only the message and the share
            // are left out.
            if (!live.alive())
                co_return;
            closePlanningSheet(self);
            if (toastContext)
                AppMessage::success(toastContext, QStringLiteral("Ciclo exportado: ") + QFileInfo(path).fileName());
            const QString text = QStringLiteral("Meu ciclo de estudos \"") + group.label + QStringLiteral("\" no Kelvra");
            QList<system::ShareFile> files{system::ShareFile{base + QStringLiteral(".kvx"), QStringLiteral("application/json"), bytes}};
            // Not awaited: a share that fails after the sheet closed is not reported.
            fireAndForget(system::ShareSheet::current().shareFiles(std::move(files), text), "cycle export share");
        } catch (const std::exception &e) {
            // The failure may arrive after the panel was deleted, so both checks come before any
            // use of it. If it lives, the sheet stays open with the choices kept.
            if (!live.alive() || !self)
                co_return;
            self->setExporting(false);
            if (toastContext)
                AppMessage::error(toastContext, QStringLiteral("Não foi possível exportar: ") + QString::fromUtf8(e.what()));
        }
    }

    // The base name, numbered when the Downloads folder already holds a file of it: an
    // export never replaces an earlier file.
    static QString freeStem(const QString &base)
    {
        // Only a saver that writes into a known folder can be checked beforehand. For any other
        // kind the cast gives null and the plain name is used.
        const auto *folderSaver = dynamic_cast<const system::FolderFileSaver *>(&system::DownloadsSaver::current());
        if (!folderSaver)
            return base;
        const QDir dir(folderSaver->folder());
        QString stem = base;
        // The plain name is tried first, then numbers from 1: with "Base.kvx" and "Base (1).kvx"
        // present the result is "Base (2)". Chaining arg() works because baseName() has dropped
        // any "%" from the base.
        for (int n = 1; QFileInfo::exists(dir.filePath(stem + QStringLiteral(".kvx"))) && n < 1000; ++n)
            stem = QStringLiteral("%1 (%2)").arg(base).arg(n);
        return stem;
    }

    QPointer<StudyCycleController> m_controller;
    StudyCycleGroup m_group;
    ExportChecklistTile *m_windowsTile = nullptr;
    ExportChecklistTile *m_prefsTile = nullptr;
    PlanningTextField *m_signature = nullptr;
    PlanningMainButton *m_button = nullptr;
    QList<QPointer<QWidget>> m_closeControls;
    bool m_withWindows = false;
    bool m_withPreferences = false;
    bool m_exporting = false;
};

} // namespace

// Characters outside the kept set are dropped, not replaced: "Matemática 2" gives "Matemtica_2",
// and " C++ & Java " is trimmed, loses "++" and "&" and ends as "C__Java". Dots and slashes go as
// well, so the result holds neither a folder nor an extension.
QString ExportGroupSheet::baseName(const QString &label)
{
    static const QRegularExpression kOutside(QStringLiteral("[^A-Za-z0-9_\\- ]"));
    static const QRegularExpression kDevice(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString name = label.trimmed();
    name.remove(kOutside);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Tested after the cleaning, which can itself produce such a name: "con." becomes "con" and
    // falls back. "CON 1" becomes "CON_1" and is kept, because the pattern has to match the whole
    // name.
    if (name.isEmpty() || kDevice.match(name).hasMatch())
        return QStringLiteral("ciclo_kelvra");
    return name;
}

QWidget *ExportGroupSheet::build(StudyCycleController *controller, const StudyCycleGroup &group, bool asDialog, int windowWidth)
{
    const Responsive r = Responsive::forWidth(windowWidth);
    const QColor accent = parseHexColor(group.colorHex).color();
    const char32_t icon = StudyCycleVisuals::iconFor(group.iconName).codePoint;
    auto *panel = new ExportGroupPanel(r, controller, group);
    if (asDialog) {
        auto *cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
        cancel->setOutlined(true);
        cancel->setObjectName(QStringLiteral("ExportCancel"));
        cancel->onPressed = [cancel] { DesktopDialog::close(cancel); };
        DesktopDialogOptions options;
        options.icon = icon;
        options.accent = accent;
        options.title = QStringLiteral("Exportar grupo");
        options.subtitle = group.label;
        options.body = panel;
        options.actions = {cancel, panel->button()};
        options.maxWidth = kDialogMaxWidth;
        auto *dialog = new DesktopDialog(std::move(options));
        dialog->setObjectName(QStringLiteral("ExportGroupSheet"));
        // Done last, as the close button is reached through the finished dialog; without a header
        // the entry is null.
        panel->setCloseControls({cancel, dialog->header() ? dialog->header()->closeButton() : nullptr});
        return dialog;
    }
    CycleFileSheetHeader header = cycleFileSheetHeader(r, icon, accent, QStringLiteral("Exportar grupo"), group.label);
    panel->setCloseControls({header.close});
    QWidget *card = cycleFileSheetCard(header.view, panel, panel->button());
    card->setObjectName(QStringLiteral("ExportGroupSheet"));
    return card;
}

QCoro::Task<> ExportGroupSheet::show(QWidget *contextWidget, StudyCycleController *controllerObject, StudyCycleGroup group)
{
    // The bare pointers are wrapped at once: the coroutine waits while the sheet is open, and
    // either object may be deleted in that time.
    QPointer<QWidget> context(contextWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!context)
        co_return;
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Exportar grupo");
    presentation.framedDialog = true;
    // 560 + 2 * 12 = 584: the limit counts the margins on both sides, so the card itself can reach
    // its 560.
    presentation.sheetMaxWidth = kCycleFileSheetMaxWidth + 2 * kCycleFileSheetMargin;
    // Captures by value, because the presenter calls this later with the form it wants. A
    // controller deleted by then reaches build() as null.
    std::function<QWidget *(bool)> builder = [controller, group, windowWidth](bool asDialog) {
        return build(controller, group, asDialog, windowWidth);
    };
    (void)co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
}


} // namespace kelvra
