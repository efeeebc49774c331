/*
 * Collects what a user wants to share of one study cycle group and submits it to the library.
 * show() hands the planning presenter a builder for either a dialog or a phone panel; both wrap
 * the same form and place the form's own send button outside it. Edits of title, tags and category
 * run through refresh(), which rebuilds the chips and decides whether the button is enabled.
 * send() copies the fields into locals before its first wait, turns the group into a cycle file
 * and submits it. Success closes the sheet; failure enables the button again with the typed text
 * intact.
 */
#include "features/screens/study_cycle/widgets/library/library_publish_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_scroll.h"
#include "features/screens/study_cycle/widgets/library/library_kit.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/flow_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kPublishGlyphUpload = 0xE19E; // upload
// Shown for failures that are not a StudyCycleException, which brings its own message.
const char kPublishFailed[] = "Não deu para enviar. Confira sua conexão.";
const char kPublishFieldStyle[] = "background: #1A1A1A; color: white; border: 1px solid #3D3D3D; border-radius: 10px; padding: 8px 10px;";

// Preselects a category from the group's focus kind. Any kind other than the two below, an empty
// one included, gives nullopt, so no chip starts selected and valid() stays false until the user
// taps one.
std::optional<LibraryCategory> categoryForFocus(const QString &focusKind)
{
    if (focusKind == QLatin1String("enem"))
        return LibraryCategory::enem;
    if (focusKind == QLatin1String("olympiad"))
        return LibraryCategory::olimpiada;
    return std::nullopt;
}

QWidget *fieldLabel(const Responsive &r, const QString &text)
{
    return libLabel(r, text, 12.5, ui::color::TextBody, ui::FontWeight::SemiBold, 1);
}

// The phone panel: the surface with rounded top corners.
class PublishPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ui::color::Surface));
        // The rectangle runs 30 pixels past the bottom of the widget, so its lower rounded corners
        // are clipped away and the panel ends in a straight edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 30), ui::radius::Px24, ui::radius::Px24);
    }
};

} // namespace

// Example: "Exatas, #3º Ano, exatas, a" splits into "Exatas", a blank, "3º Ano", " exatas" and "
// a". After trimming and lower-casing, the blank and "a" are too short and the second "exatas" is
// a repeat, which leaves "exatas" and "3º ano". Spaces inside a tag are kept.
QStringList LibraryPublishSheet::tagList(const QString &text)
{
    static const QRegularExpression kSeparators(QStringLiteral("[,#]"));
    QStringList out;
    for (const QString &piece : text.split(kSeparators)) {
        const QString tag = piece.trimmed().toLower();
        if (tag.size() < 2 || out.contains(tag))
            continue;
        out << tag;
        // Counts kept tags, so short or repeated pieces use up no place. send() and the preview
        // both go through this function, so what the preview shows is what gets submitted.
        if (out.size() == kTagCount)
            break;
    }
    return out;
}

// The category is read from m_group, not from the parameter, which has been moved from by then;
// this relies on m_group being declared before m_category in the class.
LibraryPublishSheet::LibraryPublishSheet(const Responsive &r, LibraryAccess access, StudyCycleController *controller, StudyCycleGroup group,
                                         QWidget *parent)
    : QWidget(parent), m_r(r), m_access(access), m_controller(controller), m_group(std::move(group)),
      m_category(categoryForFocus(m_group.focusKind))
{
    setObjectName(QStringLiteral("LibraryPublishForm"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Every label sits the same small gap over its field, every part the same gap below
    // the one before it, whether or not the tag preview shows.
    const int underLabel = int(r.space(8));
    const int betweenParts = int(r.space(18));
    // Adds a field's label with the gap above it, which the first label goes without, so the form
    // starts flush with its top.
    const auto addLabel = [&](const QString &text, bool first = false) {
        if (!first)
            col->addSpacing(betweenParts);
        col->addWidget(fieldLabel(r, text));
        col->addSpacing(underLabel);
    };
    addLabel(QStringLiteral("Título"), true);
    m_title = new QLineEdit(m_group.label);
    m_title->setObjectName(QStringLiteral("LibraryPublishTitle"));
    // Also cuts a group label longer than 60 characters. This happens before textChanged is
    // connected, so refresh() can't run while the widgets it uses are still null.
    m_title->setMaxLength(kTitleMax);
    m_title->setFont(ui::font(libText(r, 14)));
    m_title->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(QLatin1String(kPublishFieldStyle)));
    connect(m_title, &QLineEdit::textChanged, this, [this] { refresh(); });
    col->addWidget(m_title);
    addLabel(QStringLiteral("Descrição"));
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("LibraryPublishDescription"));
    m_description->setPlaceholderText(QStringLiteral("Para quem é, como foi montado, o que ele cobre"));
    m_description->setFont(ui::font(libText(r, 13.5)));
    m_description->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(QLatin1String(kPublishFieldStyle)));
    m_description->setFixedHeight(int(r.space(96)));
    auto *counter = libLabel(r, QStringLiteral("0/%1").arg(kDescriptionMax), 11, ui::color::TextMuted, ui::FontWeight::Regular, 1);
    counter->setObjectName(QStringLiteral("LibraryPublishCounter"));
    // QPlainTextEdit has no maximum length, so the limit is kept here. Pasting up to 700
    // characters makes setPlainText() cut them to 600, which raises textChanged again; that inner
    // call writes "600/600", and the outer one then moves the cursor to the end and returns
    // without touching the counter.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this, counter] {
        const QString text = m_description->toPlainText();
        if (text.size() > kDescriptionMax) {
            m_description->setPlainText(text.left(kDescriptionMax));
            m_description->moveCursor(QTextCursor::End);
            return;
        }
        counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kDescriptionMax));
    });
    col->addWidget(m_description);
    col->addSpacing(int(r.space(4)));
    col->addWidget(counter, 0, Qt::AlignRight);
    addLabel(QStringLiteral("Categoria"));
    m_categories = new QWidget; // two rows of three chips
    auto *chipRows = new QVBoxLayout(m_categories);
    chipRows->setContentsMargins(0, 0, 0, 0);
    chipRows->setSpacing(int(r.space(8)));
    col->addWidget(m_categories);
    addLabel(QStringLiteral("Tags (separe por vírgula, até 6)"));
    m_tags = new QLineEdit;
    m_tags->setObjectName(QStringLiteral("LibraryPublishTags"));
    m_tags->setPlaceholderText(QStringLiteral("exatas, 3º ano, reta final"));
    m_tags->setFont(ui::font(libText(r, 14)));
    m_tags->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(QLatin1String(kPublishFieldStyle)));
    connect(m_tags, &QLineEdit::textChanged, this, [this] { refresh(); });
    col->addWidget(m_tags);
    m_tagPreview = new QWidget;
    m_tagPreview->setObjectName(QStringLiteral("LibraryPublishTagPreview"));
    auto *previewFlow = new ui::FlowLayout(int(r.space(6)), m_tagPreview);
    // The gap over the preview is the preview's own top margin, so it disappears together with the
    // widget when there are no tags.
    previewFlow->setContentsMargins(0, underLabel, 0, 0);
    col->addWidget(m_tagPreview);
    col->addSpacing(betweenParts);
    m_routine = new PlanningSwitchRow(QStringLiteral("Levar meus horários e compromissos"),
                                      QStringLiteral("Quem usar o ciclo escolhe se aplica. Sem isso, vai só a estrutura."));
    m_routine->setObjectName(QStringLiteral("LibraryPublishRoutine"));
    m_routine->setAccent(QColor(ui::color::Accent));
    col->addWidget(m_routine);
    col->addSpacing(betweenParts);
    col->addWidget(libLabel(r, QStringLiteral("Vai: matérias, conteúdos, pesos e dificuldades. Não vai: seu progresso, tempo de estudo, data da prova nem seu nome."),
                            11.5, ui::color::TextMuted, ui::FontWeight::Regular, 0, 1.4));
    col->addStretch(1); // a taller body than the form leaves its room at the bottom
    // Made without a parent and left out of this layout: build() places it among the dialog's
    // actions or below the form in the phone panel.
    m_button = new PlanningMainButton(actionLabel(), kPublishGlyphUpload, QStringLiteral("Enviando..."));
    m_button->setObjectName(QStringLiteral("LibraryPublishSend"));
    m_button->setAccent(QColor(ui::color::Accent));
    m_button->onPressed = [this] { fireAndForget(send(), "library publish"); };
    // Has to come last, since refresh() uses the category box, the tag field, the preview and the
    // button. It also creates the first set of category chips.
    refresh();
}

// The access changes the wording here and in titleText(), not the request: send() submits the same
// fields either way, and its closing message follows the status in the reply.
QString LibraryPublishSheet::actionLabel() const
{
    return m_access.canPublish ? QStringLiteral("Publicar") : QStringLiteral("Enviar para revisão");
}

QString LibraryPublishSheet::titleText() const
{
    return m_access.canPublish ? QStringLiteral("Publicar na biblioteca") : QStringLiteral("Enviar para a biblioteca");
}

// Spaces around the title don't count: "  ab " has two characters and fails. Description and tags
// may stay empty. send() relies on this check before it reads the category.
bool LibraryPublishSheet::valid() const
{
    return m_title->text().trimmed().size() >= 3 && m_category.has_value();
}

// Replaces the choice; tapping the selected chip again keeps it, so a category once set can't be
// cleared.
void LibraryPublishSheet::setCategory(LibraryCategory category)
{
    m_category = category;
    refresh();
}

// Brings everything that depends on the input up to date: the chips and the tag preview are made
// anew, then the button state and the form's minimum height are set. It runs on each title or tag
// edit, on a category tap and when sending starts or fails.
void LibraryPublishSheet::refresh()
{
    const Responsive &r = m_r;
    // findChildren() returns a list of its own, so chips can leave the tree while it is walked.
    for (LibraryFilterChip *chip : m_categories->findChildren<LibraryFilterChip *>()) {
        chip->hide(); // may be the chip being pressed: out of the tree now, deleted later
        chip->setParent(nullptr);
        chip->deleteLater();
    }
    auto *chipRows = static_cast<QVBoxLayout *>(m_categories->layout());
    // With the chips detached, just the row layouts remain; deleting them also frees their
    // stretches.
    while (QLayoutItem *item = chipRows->takeAt(0))
        delete item;
    QHBoxLayout *line = nullptr;
    int n = 0;
    for (LibraryCategory c : kLibraryCategoryOrder) {
        // n is raised after the test: chips 0, 1 and 2 share the row opened at n = 0, n reaches 3
        // after the third and closes the row with a stretch, and chip 3 opens the next one.
        if (n++ % 3 == 0) {
            line = new QHBoxLayout;
            line->setSpacing(int(r.space(8)));
            chipRows->addLayout(line);
        }
        // An empty m_category equals no category, so without a choice all chips are drawn
        // unselected.
        line->addWidget(new LibraryFilterChip(r, libraryCategoryLabel(c), libraryCategoryIcon(c), m_category == c, std::nullopt,
                                              [this, c] { setCategory(c); }));
        if (n % 3 == 0)
            line->addStretch(1);
    }
    QLayout *preview = m_tagPreview->layout();
    while (QLayoutItem *item = preview->takeAt(0)) {
        if (QWidget *w = item->widget()) { // may be the control being pressed: out of the tree now, deleted later
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const QStringList tags = tagList(m_tags->text());
    for (const QString &tag : tags)
        preview->addWidget(new LibraryTagChip(r, tag, false));
    m_tagPreview->setVisible(!tags.isEmpty());
    // While sending, the button stays disabled even if an edit in the meantime leaves the form
    // valid.
    m_button->setEnabled(!m_sending && valid());
    m_button->setBusy(m_sending);
    // The dialog's body scrolls: the form keeps its whole height instead of being squeezed.
    // Measured at the form's width once it has one: the size hint's height is for the
    // narrow width of the hint, and its surplus went into the gaps.
    layout()->activate();
    setMinimumHeight(width() > 0 ? layout()->totalHeightForWidth(width()) : layout()->sizeHint().height());
}

// The title, category and sending checks are repeated here, so a press that slips past the
// disabled button still submits nothing. From the first wait until the reply, the code works on
// locals alone, because the form may be deleted meanwhile.
QCoro::Task<> LibraryPublishSheet::send()
{
    if (m_sending || !valid())
        co_return;
    m_sending = true;
    refresh();
    system::Haptics::current().selectionClick();
    QPointer<LibraryPublishSheet> self(this);
    // Taken now because the success message appears after the sheet is closed, when the form can
    // no longer be asked for its window.
    QPointer<QWidget> toastContext(window());
    const PlanningLiveness live(this);
    QPointer<StudyCycleController> controller(m_controller);
    const bool withRoutine = m_routine->isChecked();
    StudyCycleService::LibrarySubmission submission;
    // valid() has made sure that a category is set.
    submission.category = *m_category;
    submission.title = m_title->text().trimmed();
    submission.description = m_description->toPlainText().trimmed();
    submission.tags = tagList(m_tags->text());
    submission.includeRoutine = withRoutine;
    submission.sourceGroupId = m_group.id;
    const StudyCycleGroup group = m_group;
    std::optional<QString> failure;
    try {
        // Stays empty when the routine is not shared or the controller is gone; the export is then
        // built without windows.
        std::optional<QList<StudyWindow>> windows;
        if (withRoutine && controller)
            windows = co_await controller->loadWindows();
        std::optional<StudyCycleState> state;
        if (controller && controller->state())
            state = *controller->state();
        // The export writer's JSON is read back into a typed file so that single fields can be
        // removed before it is submitted.
        StudyCycleExportFile file =
            StudyCycleExportFile::fromJson(StudyCycleExportService::instance().buildExportJson(group, withRoutine, withRoutine, state, windows));
        // What the form promises stays out: the exam date and any signature.
        file.group.targetDate.reset();
        file.exportedBy.reset();
        submission.file = std::move(file);
        const Json reply = co_await StudyCycleService::instance().submitLibraryItem(std::move(submission));
        if (!self || !live.alive())
            co_return;
        // A reply without a status yields a null value, which doesn't match, so the user gets the
        // message about the review.
        const bool published = reply.value("status", Json()) == Json("published");
        closePlanningSheet(self);
        if (toastContext)
            AppMessage::success(toastContext, published ? QStringLiteral("Publicado na biblioteca.")
                                                        : QStringLiteral("Enviado. Ele aparece na biblioteca depois da revisão."));
        co_return;
    } catch (const StudyCycleException &e) {
        failure = e.message();
    } catch (...) {
        failure = QString::fromUtf8(kPublishFailed);
    }
    if (!self || !live.alive())
        co_return;
    // Must be reset before refresh(), which derives the button's enabled and busy state from it.
    m_sending = false;
    refresh();
    // failure is set here without exception: the success path has returned, and both handlers fill
    // it.
    AppMessage::error(self, *failure);
}

// Wraps one new form for either layout. Dialog and panel carry the same object name, so a lookup
// by name finds whichever is in use.
QWidget *LibraryPublishSheet::build(const Responsive &r, LibraryAccess access, StudyCycleController *controller, StudyCycleGroup group,
                                    bool desktop, int maxHeight)
{
    auto *form = new LibraryPublishSheet(r, access, controller, std::move(group));
    if (desktop) {
        auto *cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
        cancel->setOutlined(true);
        cancel->setObjectName(QStringLiteral("LibraryPublishCancel"));
        // Cancel does nothing while a submission is running, and the guarded pointer covers a form
        // that is already gone.
        QPointer<LibraryPublishSheet> guard(form);
        cancel->onPressed = [cancel, guard] {
            if (guard && !guard->sending())
                DesktopDialog::close(cancel);
        };
        DesktopDialogOptions options;
        options.icon = kPublishGlyphUpload;
        options.accent = QColor(ui::color::Accent);
        options.title = form->titleText();
        options.subtitle = access.canPublish ? QStringLiteral("Sai verificado como Kelvra e aparece para todo mundo na hora.")
                                             : QStringLiteral("A equipe revisa antes de aparecer para os outros alunos.");
        options.body = form;
        options.actions = {cancel, form->button()};
        options.maxWidth = kDialogMaxWidth;
        auto *dialog = new DesktopDialog(std::move(options));
        dialog->setObjectName(QStringLiteral("LibraryPublishSheet"));
        return dialog;
    }
    auto *panel = new PublishPanel;
    panel->setObjectName(QStringLiteral("LibraryPublishSheet"));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(int(r.space(20)), int(r.space(20)), int(r.space(20)), int(r.space(20)));
    col->setSpacing(int(r.space(14)));
    col->addWidget(libLabel(r, form->titleText(), 20, ui::color::TextPrimary, ui::FontWeight::Bold, 1));
    col->addWidget(form);
    col->addWidget(form->button());
    QScrollArea *scroll = cycleSheetScrollArea(body);
    // The sheet is as tall as the form, up to the share of the window it may take.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), maxHeight));
    outer->addWidget(scroll);
    return panel;
}

QCoro::Task<> LibraryPublishSheet::show(QWidget *contextWidget, LibraryAccess access, StudyCycleController *controllerObject,
                                        StudyCycleGroup group)
{
    QPointer<QWidget> context(contextWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!context)
        co_return;
    const Responsive r(context);
    PlanningPresentation presentation;
    presentation.label = access.canPublish ? QStringLiteral("Publicar na biblioteca") : QStringLiteral("Enviar para a biblioteca");
    presentation.framedDialog = true;
    presentation.sheetMaxHeight = 0.92;
    // Example: without a window the fallback of 800 gives 736. build() then sets the scroll area's
    // minimum height to the smaller of this and the form's own height, so a long form scrolls.
    const int maxHeight = int((context->window() ? context->window()->height() : 800) * presentation.sheetMaxHeight);
    // Everything is captured by value because the builder runs inside the presenter. The
    // controller stays a guarded pointer; if it turns null, send() exports without state and
    // windows.
    std::function<QWidget *(bool)> builder = [r, access, controller, group, maxHeight](bool asDialog) {
        return build(r, access, controller, group, asDialog, maxHeight);
    };
    (void)co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
}

} // namespace kelvra

#include "moc_library_publish_sheet.cpp"
