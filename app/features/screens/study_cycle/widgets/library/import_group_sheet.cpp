/*
 * Builds the sheet that reads a .kvx file, shows what is in it and asks the controller to create a
 * group from it. One panel holds the state, and m_file decides the view: without it the body is
 * the picker and the button opens the file dialog, with it the body is a preview and the button
 * imports. When a step ends, rebuild() makes the body anew if it has changed, and setButtonState()
 * brings the button, close controls and routine row in line. A finished import closes the sheet
 * with the new group's id, which show() returns to its caller.
 */
#include "features/screens/study_cycle/widgets/library/import_group_sheet.h"

#include "core/utils/counted_word.h"

#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_header.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/library/cycle_file_sheet_parts.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/system/open_file_dialog.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"
#include "platform/ui/text_block_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kImportGlyphFile = 0xE0C5;  // file-input
constexpr char32_t kImportGlyphCheck = 0xE06C; // check
// Fixed and opaque (alpha FF). The export sheet takes its accent from the group, but this one
// opens before there is a group.
constexpr QRgb kImportAccent = 0xFF8B45A3;
constexpr qreal kImportCheckBox = 18;
const char kImportOpenFailed[] = "Não foi possível abrir esse arquivo.";
const char kImportCreateFailed[] = "Não foi possível criar o grupo.";

// Any mode other than the two tested, an unknown one included, is shown as "Planejado".
QString importModeLabel(const QString &mode)
{
    if (mode == QLatin1String("lista"))
        return QStringLiteral("Lista");
    if (mode == QLatin1String("rodizio"))
        return QStringLiteral("Rodízio");
    return QStringLiteral("Planejado");
}

// A rounded surface behind its children (the summary card, the chips).
class ImportSurface : public QWidget {
public:
    ImportSurface(QColor fill, qreal radius) : m_fill(fill), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        // Half the height gives round ends whatever the text size: a chip 26 high gets a radius of
        // 13.
        const qreal radius = m_radius < 0 ? height() / 2.0 : m_radius;
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QColor m_fill;
    qreal m_radius; // negative: fully rounded
};

// "Usar a rotina do arquivo": a purple check box, the title over the explanation; a press
// anywhere flips it.
class ImportRoutineRow : public ui::Pressable {
public:
    explicit ImportRoutineRow(const Responsive &r)
        : m_title(QStringLiteral("Usar a rotina do arquivo"), cyclehome::textStyle(r, 13, ui::FontWeight::SemiBold)),
          m_text(QStringLiteral("Horários, preferências e compromissos fixos. Horários e preferências substituem os seus, em todos os ciclos."),
                 cyclehome::textStyle(r, 11.5))
    {
        ui::TextStyle style = cyclehome::textStyle(r, 11.5);
        style.lineHeight = 1.3;
        m_text.setStyle(style);
        ui::setAccessibleRole(this, QAccessible::CheckBox);
        setAccessibleName(m_title.text());
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        onPressed = [this] {
            if (!isEnabled())
                return;
            m_checked = !m_checked;
            update();
            if (onToggled)
                onToggled(m_checked);
        };
    }

    std::function<void(bool)> onToggled;
    // Sets the box without calling onToggled. buildPreview() uses it to give a new row the choice
    // the panel already holds, so there is nothing to report back.
    void setChecked(bool on)
    {
        m_checked = on;
        update();
    }
    [[nodiscard]] bool isChecked() const { return m_checked; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Adds up the same heights at the same text width as paintEvent(), so the row is as tall as
    // the wrapped text it draws.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const qreal w = textWidth(width);
        return int(std::ceil(2 * ui::space::Px8 + m_title.layout(w) + ui::space::GapText + m_text.layout(w)));
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(360)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered() || isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, isPressed() ? 20 : 10));
            p.drawRoundedRect(QRectF(rect()), ui::radius::Px8, ui::radius::Px8);
        }
        const QColor accent(kImportAccent);
        const QRectF box(ui::space::Px8, ui::space::Px8 + 1, kImportCheckBox, kImportCheckBox);
        if (m_checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(isEnabled() ? accent : planning::withShare(accent, 0.5));
            p.drawRoundedRect(box, 4, 4);
            ui::IconGlyph{kImportGlyphCheck, 14, QColor(cyclehome::White)}.paint(p, box.adjusted(2, 2, -2, -2));
        } else {
            // A pen 2 wide straddles its path, so the path runs 1 inside the box: the outline's
            // outer edge then meets the 18-wide box that the checked state fills, and a radius of
            // 3 on the path comes to 4 outside, like the filled one.
            p.setPen(QPen(QColor(cyclehome::GreyDim), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        }
        const qreal left = box.right() + ui::space::Gap;
        const qreal w = textWidth(width());
        // Laid out at the real width before height() is used: heightForWidth() may last have
        // measured the same blocks for another width.
        m_title.layout(w);
        m_text.layout(w);
        m_title.paint(p, QPointF(left, ui::space::Px8), QColor(cyclehome::White));
        m_text.paint(p, QPointF(left, ui::space::Px8 + m_title.height() + ui::space::GapText), QColor(cyclehome::GreyDim));
    }

private:
    [[nodiscard]] qreal textWidth(int width) const
    {
        return std::max<qreal>(1, width - 2 * ui::space::Px8 - kImportCheckBox - ui::space::Gap);
    }

    bool m_checked = false;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_text;
};

// With pill off the surface is transparent and the side margin is 2 instead of 10; the "+N"
// counter uses that form. The radius of -1 asks ImportSurface for fully round ends.
QWidget *importChip(const Responsive &r, const QString &text, QColor ink, bool pill)
{
    auto *chip = new ImportSurface(pill ? QColor(cyclehome::PanelBorder) : QColor(Qt::transparent), -1);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(pill ? 10 : 2, 4, pill ? 10 : 2, 4);
    row->addWidget(cycleText(r, text, 10.5, ui::FontWeight::Regular, ink, 1));
    return chip;
}

// The body and the sheet's state: the picker view until a file was read, then the preview.
class ImportGroupPanel : public QWidget {
public:
    ImportGroupPanel(const Responsive &r, StudyCycleController *controller) : m_r(r), m_controller(controller)
    {
        setObjectName(QStringLiteral("ImportGroupPanel"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        // Kept out of the column, as build() puts it in the frame. That lets rebuild() delete the
        // whole body from a coroutine that this button's press started.
        m_button = new PlanningMainButton(QStringLiteral("Selecionar arquivo .kvx"), kImportGlyphFile, QStringLiteral("Abrindo..."));
        m_button->setObjectName(QStringLiteral("ImportButton"));
        m_button->setAccent(QColor(kImportAccent));
        m_button->onPressed = [this] {
            if (m_file)
                fireAndForget(runImport(), "cycle import");
            else
                fireAndForget(pickFile(), "cycle import pick");
        };
        // The panel has no parent yet, so this first call builds the picker and the walk up the
        // parents ends at once.
        rebuild();
    }

    [[nodiscard]] PlanningMainButton *button() const { return m_button; }
    void setCloseControls(QList<QWidget *> controls)
    {
        for (QWidget *c : controls)
            m_closeControls << c;
    }

private:
    void rebuild()
    {
        // takeAt() hands the item over, and deleting a layout item does not delete its widget, so
        // both are deleted here. For a spacing item widget() is null and the first delete does
        // nothing.
        while (QLayoutItem *item = m_column->takeAt(0)) {
            delete item->widget(); // none of them is on the call stack: the button stays
            delete item;
        }
        // The row was deleted with the rest. setButtonState() tests this pointer before using the
        // row, so it must not keep the old address.
        m_routineRow = nullptr;
        if (m_file)
            buildPreview();
        else
            buildPicker();
        // The frames around measure their content by height for width: each is told that
        // the body changed, up to the route, which sizes the card anew.
        // Shown now rather than when the layout gets round to it, so the height measured
        // below already counts them.
        for (int i = 0; i < m_column->count(); ++i)
            if (QWidget *w = m_column->itemAt(i)->widget())
                w->show();
        m_column->invalidate();
        m_column->activate();
        updateGeometry();
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            w->updateGeometry();
            // Posted, not sent, so the parents handle it from the event loop, after this body is
            // complete. The walk includes the window and stops there.
            QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
            if (w->isWindow())
                break;
        }
    }

    void buildPicker()
    {
        ui::TextStyle style = cyclehome::textStyle(m_r, 13);
        style.lineHeight = 1.4;
        m_column->addWidget(new ui::TextBlockView(
            QStringLiteral("Escolha um arquivo .kvx exportado por você, por outro aluno do Kelvra ou montado por uma IA. Você vai ver o "
                           "conteúdo antes de confirmar, nada é criado até você tocar em \"Importar\"."),
            style, QColor(cyclehome::Grey)));
        addError();
    }

    // Both views end with this, so a failed read shows under the picker's text and a failed import
    // under the preview.
    void addError()
    {
        if (!m_error)
            return;
        m_column->addSpacing(int(m_r.space(14)));
        QWidget *notice = cycleFileErrorNotice(m_r, *m_error);
        notice->setObjectName(QStringLiteral("ImportError"));
        m_column->addWidget(notice);
    }

    // m_file is set once and never cleared, so g stays valid and there is no way back to the
    // picker; choosing another file means opening the sheet again.
    void buildPreview()
    {
        const StudyCycleExportGroup &g = m_file->group;
        auto *summary = new ImportSurface(QColor(cyclehome::PanelBorder), ui::radius::Px12);
        auto *inner = new QVBoxLayout(summary);
        const int pad = int(m_r.space(14));
        inner->setContentsMargins(pad, pad, pad, pad);
        inner->setSpacing(ui::space::Px4);
        inner->addWidget(cycleText(m_r, g.label, 15, ui::FontWeight::Bold, cyclehome::White, 2));
        QWidget *line = cycleText(m_r, ImportGroupSheet::summaryLine(g), 12, ui::FontWeight::Regular, cyclehome::Grey, 0);
        line->setObjectName(QStringLiteral("ImportSummary"));
        inner->addWidget(line);
        if (m_file->exportedBy)
            inner->addWidget(cycleText(m_r, QStringLiteral("Exportado por ") + *m_file->exportedBy, 11, ui::FontWeight::Regular,
                                       cyclehome::GreyDim, 1));
        m_column->addWidget(summary);
        // Only a notice: the import stays possible, and the label is not changed here.
        if (ImportGroupSheet::nameTaken(g.label, m_controller)) {
            m_column->addSpacing(ui::space::Px10);
            QWidget *notice = cycleFileNotice(m_r, QStringLiteral("Você já tem um ciclo chamado \"") + g.label
                                                       + QStringLiteral("\". Importar cria outro, o que já existe continua igual."));
            notice->setObjectName(QStringLiteral("ImportSameName"));
            m_column->addWidget(notice);
        }
        if (m_file->hasRoutine()) {
            m_column->addSpacing(ui::space::Px12);
            m_routineRow = new ImportRoutineRow(m_r);
            m_routineRow->setObjectName(QStringLiteral("ImportRoutine"));
            // Each preview makes a new row, for example after a failed import, so the choice lives
            // in the panel and is put back here. It starts off, so the routine is applied only
            // after a press on the row.
            m_routineRow->setChecked(m_applyRoutine);
            m_routineRow->setEnabled(!m_importing);
            m_routineRow->onToggled = [this](bool on) { m_applyRoutine = on; };
            m_column->addWidget(m_routineRow);
        }
        if (const QStringList fixes = m_file->fixes(); !fixes.isEmpty()) {
            m_column->addSpacing(ui::space::Px10);
            ui::TextStyle style = cyclehome::textStyle(m_r, 11.5);
            style.lineHeight = 1.3;
            auto *repairs = new ui::TextBlockView(QStringLiteral("Ajustamos ") + fixes.join(QStringLiteral(", ")) + QStringLiteral(" para caber no app."),
                                                  style, QColor(cyclehome::GreyDim));
            repairs->setObjectName(QStringLiteral("ImportRepairs"));
            m_column->addWidget(repairs);
        }
        m_column->addSpacing(int(m_r.space(14)));
        bool first = true;
        for (const StudyCycleExportSubject &s : g.subjects) {
            if (!first)
                m_column->addSpacing(ui::space::Px10);
            first = false;
            // arg() works on the suffix alone, before the name is joined, so a "%1" inside a
            // subject's name stays as written.
            m_column->addWidget(cycleText(m_r, s.name + QStringLiteral(" · %1 conteúdos").arg(s.topics.size()), 13,
                                          ui::FontWeight::SemiBold, cyclehome::White, 1));
            if (s.topics.isEmpty())
                continue;
            m_column->addSpacing(ui::space::Px4);
            auto *chips = new QWidget;
            auto *flow = new ui::FlowLayout(ui::space::Px6, chips);
            flow->setContentsMargins(0, 0, 0, 0);
            // Long lists are cut. If kChipsShown were 6, ten topics would give six chips and "+4",
            // and six topics would give six chips with no counter.
            const int shown = std::min<int>(ImportGroupSheet::kChipsShown, int(s.topics.size()));
            for (int i = 0; i < shown; ++i)
                flow->addWidget(importChip(m_r, s.topics.at(i).name, cyclehome::Grey, true));
            if (s.topics.size() > shown) {
                QWidget *more = importChip(m_r, QStringLiteral("+%1").arg(s.topics.size() - shown), cyclehome::GreyDim, false);
                more->setObjectName(QStringLiteral("ImportMoreChips"));
                flow->addWidget(more);
            }
            m_column->addWidget(chips);
        }
        addError();
    }

    // Derives everything from m_file and the two flags, so it has to run after they change and
    // after rebuild(). The button is busy while picking or importing, but the close controls are
    // locked only while importing: a sheet that waits for the file dialog may be closed, which is
    // why pickFile() checks that the panel lives.
    void setButtonState()
    {
        m_button->setLabel(m_file ? QStringLiteral("Importar") : QStringLiteral("Selecionar arquivo .kvx"));
        m_button->setBusy(m_picking || m_importing);
        for (const QPointer<QWidget> &c : m_closeControls)
            if (c)
                c->setEnabled(!m_importing);
        if (m_routineRow)
            m_routineRow->setEnabled(!m_importing);
    }

    QCoro::Task<> pickFile()
    {
        // One file dialog at a time: m_picking is set before the wait, so a second press returns
        // here.
        if (m_picking || m_file)
            co_return;
        m_picking = true;
        m_error.reset();
        setButtonState();
        const PlanningLiveness live(this);
        QPointer<ImportGroupPanel> self(this);
        const std::optional<QString> path = co_await system::OpenFileDialog::current().pickFile(QStringLiteral("Importar arquivo .kvx"));
        if (!live.alive() || !self)
            co_return;
        m_picking = false;
        // No path means that nothing was chosen: the view stays and the button is freed.
        if (!path) {
            setButtonState();
            co_return;
        }
        // A StudyCycleImportException brings its own text for the notice; other standard
        // exceptions get the general one. When readPicked() throws, the assignment does not
        // happen, so m_file stays empty and rebuild() shows the picker again with the error.
        try {
            m_file = readPicked(*path);
        } catch (const StudyCycleImportException &e) {
            m_error = e.message();
        } catch (const std::exception &) {
            m_error = QString::fromUtf8(kImportOpenFailed);
        }
        rebuild();
        setButtonState();
    }

    // The size is checked before a byte is read, and no more than the limit and one byte
    // are read, so a huge file never fills the memory.
    static StudyCycleExportFile readPicked(const QString &path)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            throw std::runtime_error("not a file");
        // A file of exactly the limit passes and one byte more is refused. The size can still grow
        // before the read, which is why the read below has its own bound.
        if (info.size() > StudyCycleExportService::kMaxFileBytes)
            throw StudyCycleImportException(QStringLiteral("Esse arquivo é grande demais para ser um ciclo exportado do Kelvra."));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot open");
        const QByteArray bytes = file.read(StudyCycleExportService::kMaxFileBytes + 1);
        // read() may return only part of the data when it fails, so the error is tested before
        // parsing; otherwise a cut-off file would be taken for a whole one.
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error("cannot read");
        return StudyCycleExportService::instance().parseImportFile(bytes);
    }

    // Success leaves m_importing set, so the sheet cannot start a second import while it closes;
    // the failure path clears it for another try.
    QCoro::Task<> runImport()
    {
        if (!m_file || m_importing)
            co_return;
        m_importing = true;
        m_error.reset();
        setButtonState();
        system::Haptics::current().selectionClick();
        const PlanningLiveness live(this);
        QPointer<ImportGroupPanel> self(this);
        QPointer<QWidget> toastContext(window());
        QPointer<StudyCycleController> controller(m_controller);
        // The document as read: repaired values, weights already on 1..10, so it says so.
        StudyCycleExportFile document = *m_file;
        // Only the copy is changed and then moved into the call. m_file keeps what was read, so a
        // failed import can draw the preview again and be repeated.
        document.version = StudyCycleExportFile::kVersion;
        document.scale = StudyCycleExportFile::kScale;
        const bool apply = m_applyRoutine && m_file->hasRoutine();
        // Copied before the wait, as both are used after the sheet has closed.
        const QString label = m_file->group.label;
        const bool hasDate = m_file->group.targetDate.has_value();
        std::optional<Json> reply;
        if (controller)
            reply = co_await controller->importGroup(apply, std::move(document));
        if (!live.alive() || !self)
            co_return;
        const QString groupId = reply ? readString(*reply, "group_id") : QString();
        // The new group's id is the sign of success; no reply, a controller that is gone and an
        // empty id all count as failure. The flag is cleared and the error set before rebuild(),
        // because buildPreview() reads both: otherwise the routine row would come back disabled
        // and the notice would be missing.
        if (groupId.isEmpty()) {
            m_importing = false;
            m_error = controller && controller->lastError() ? *controller->lastError() : QString::fromUtf8(kImportCreateFailed);
            rebuild();
            setButtonState();
            co_return;
        }
        // Takes a number from the reply and cuts its fraction: 12.0 gives 12 and 3.7 gives 3. A
        // missing key, a text such as "12" or a value that is not finite gives 0.
        const auto count = [&](const char *key) {
            const Json &v = reply->value(key, Json());
            return v.is_number() && std::isfinite(v.get<double>()) ? qint64(std::trunc(v.get<double>())) : qint64(0);
        };
        const qint64 subjects = count("subjects"), topics = count("topics");
        const bool olympiadMissing = readBool(*reply, "olympiad_missing");
        // The id becomes the sheet's answer, which show() waits for. What follows uses only
        // locals, as the panel may go with the sheet.
        closePlanningSheet(self, groupId);
        if (!toastContext)
            co_return;
        // Giving arg() all three texts at once replaces them in one pass, so a label that contains
        // "%2" is not filled in again.
        AppMessage::success(toastContext, QStringLiteral("\"%1\" importado: %2, %3.")
                                              .arg(label, counted(subjects, QStringLiteral("matéria"), QStringLiteral("matérias")), counted(topics, QStringLiteral("conteúdo"), QStringLiteral("conteúdos"))));
        // The text says that the cycle came in without a date, so it is held back when the file
        // brought a date of its own.
        if (olympiadMissing && !hasDate)
            AppMessage::warning(toastContext, QStringLiteral("A olimpíada do arquivo não existe no Kelvra, então o ciclo entrou sem data da prova. "
                                                             "Dá pra colocar a data editando o ciclo."));
    }

    Responsive m_r;
    QPointer<StudyCycleController> m_controller;
    QVBoxLayout *m_column = nullptr;
    PlanningMainButton *m_button = nullptr;
    ImportRoutineRow *m_routineRow = nullptr;
    QList<QPointer<QWidget>> m_closeControls;
    // Selects the view, the button's label and what a press does; set only by pickFile().
    std::optional<StudyCycleExportFile> m_file;
    std::optional<QString> m_error;
    // Kept here rather than in the row, which rebuild() deletes.
    bool m_applyRoutine = false;
    bool m_picking = false;
    bool m_importing = false;
};

} // namespace

// The mode and the two counts stand in each line, the rest only when there is something to say. A
// "rodizio" group with a date, one commitment and an archived count of 2, but no exam event or
// second phase, starts with "Rodízio" and ends with " · com data da prova · 1 compromisso fixo · 2
// fora do ciclo".
QString ImportGroupSheet::summaryLine(const StudyCycleExportGroup &g)
{
    QString line = importModeLabel(g.mode) + QStringLiteral(" · ") + counted(g.subjects.size(), QStringLiteral("matéria"), QStringLiteral("matérias")) + QStringLiteral(" · ")
                   + counted(g.topicsCount(), QStringLiteral("conteúdo"), QStringLiteral("conteúdos"));
    if (g.targetDate)
        line += QStringLiteral(" · com data da prova");
    if (const int c = g.commitmentsCount(); c >= 1)
        line += c == 1 ? QStringLiteral(" · 1 compromisso fixo") : QStringLiteral(" · %1 compromissos fixos").arg(c);
    if (g.examEvent)
        line += QStringLiteral(" · com simulado");
    if (const int n = g.secondPhaseSubjects(); n >= 1)
        line += QStringLiteral(" · %1 da 2ª fase").arg(n);
    if (const int n = g.archivedCount(); n >= 1)
        line += QStringLiteral(" · %1 fora do ciclo").arg(n);
    return line;
}

// Compares trimmed and in lower case, so " Enem 2026" matches "ENEM 2026", and looks through the
// archived groups too. Without a controller there is nothing to compare with and the answer is no.
bool ImportGroupSheet::nameTaken(const QString &label, StudyCycleController *controller)
{
    if (!controller)
        return false;
    const QString wanted = label.trimmed().toLower();
    const QList<StudyCycleGroup> all = controller->groups() + controller->archivedGroups();
    return std::any_of(all.cbegin(), all.cend(), [&](const StudyCycleGroup &g) { return g.label.trimmed().toLower() == wanted; });
}

QWidget *ImportGroupSheet::build(StudyCycleController *controller, bool asDialog, int windowWidth)
{
    const Responsive r = Responsive::forWidth(windowWidth);
    const QColor accent(kImportAccent);
    auto *panel = new ImportGroupPanel(r, controller);
    if (asDialog) {
        auto *cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
        cancel->setOutlined(true);
        cancel->setObjectName(QStringLiteral("ImportCancel"));
        cancel->onPressed = [cancel] { DesktopDialog::close(cancel); };
        DesktopDialogOptions options;
        options.icon = kImportGlyphFile;
        options.accent = accent;
        options.title = QStringLiteral("Importar arquivo .kvx");
        options.body = panel;
        options.actions = {cancel, panel->button()};
        options.maxWidth = kDialogMaxWidth;
        auto *dialog = new DesktopDialog(std::move(options));
        dialog->setObjectName(QStringLiteral("ImportGroupSheet"));
        panel->setCloseControls({cancel, dialog->header() ? dialog->header()->closeButton() : nullptr});
        return dialog;
    }
    // The subtitle is empty because no file has been read yet; the group's name appears later, in
    // the preview.
    CycleFileSheetHeader header = cycleFileSheetHeader(r, kImportGlyphFile, accent, QStringLiteral("Importar arquivo .kvx"), QString());
    panel->setCloseControls({header.close});
    QWidget *card = cycleFileSheetCard(header.view, panel, panel->button());
    card->setObjectName(QStringLiteral("ImportGroupSheet"));
    return card;
}

QCoro::Task<std::optional<QString>> ImportGroupSheet::show(QWidget *contextWidget, StudyCycleController *controllerObject)
{
    QPointer<QWidget> context(contextWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!context)
        co_return std::nullopt;
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Importar arquivo .kvx");
    presentation.framedDialog = true;
    presentation.sheetMaxWidth = kCycleFileSheetMaxWidth + 2 * kCycleFileSheetMargin;
    // The weak pointer is read when the presenter calls, so a controller deleted meanwhile reaches
    // build() as null.
    std::function<QWidget *(bool)> builder = [controller, windowWidth](bool asDialog) { return build(controller, asDialog, windowWidth); };
    const QVariant answer = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // runImport() closes the sheet with a text, the new group's id. An answer of another type or
    // an empty text is returned as no value; testing the type first keeps a number, say, from
    // being turned into text and taken for an id.
    if (answer.typeId() != QMetaType::QString || answer.toString().isEmpty())
        co_return std::nullopt;
    co_return answer.toString();
}

} // namespace kelvra
