/*
 * Builds the modal sheets of the league tab as coroutines: confirmations, the member menu, the
 * manage, create, join and code sheets, the tier ladder and the state picker. Most hand a body
 * builder to showLigaSheet, which wraps it in a desktop dialog or a sheet and resumes when the
 * route closes; the state picker makes that choice itself. A body closes its own route with
 * ligaCloseSheet, and its answer travels as the close value or through a shared_ptr that must be
 * written before closing. The manage body runs its handlers while still open and shows refusals in
 * place. Widgets can be destroyed while a coroutine is suspended, so members are touched after a
 * co_await only once a QPointer has been checked.
 */
#include "features/pages/liga/widgets/liga_sheets.h"

#include "core/theme/app_theme.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/br_state_picker_dialog.h"
#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/league_utils.h"
#include "features/pages/liga/widgets/liga_controls.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "core/services/ranking/br_states.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace kelvra {

namespace {
// The same purple is written as #8B45A3 inside the style sheet of sheetField, so a change here has
// to be repeated there.
constexpr QRgb kSheetPurple = 0xFF8B45A3;
constexpr QRgb kSheetRed = 0xFFEF5350;
constexpr int kSheetMaxWidth = 760;
// Counts the hyphen: "ABCD-EFGH" is 8 letters and digits plus one separator, 9 in all.
constexpr int kCodeMax = 9;
// The help text in showCreateLeague spells out "De 3 a 30" as plain text, so it has to change
// together with these two limits.
constexpr int kNameMax = 30;
constexpr int kNameMin = 3;
constexpr char32_t kSheetPlus = 0xE13D, kSheetKey = 0xE4A3, kSheetCheck = 0xE06C, kSheetSettings = 0xE245, kSheetUser = 0xE19F;
constexpr char32_t kSheetAlert = 0xE193, kSheetQuestion = 0xE082, kSheetTrophy = 0xE373, kSheetPin = 0xE111, kSheetCopy = 0xE09E;
constexpr char32_t kSheetShare = 0xE156;

ui::TextBlockView *sheetText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 0)
{
    return new ui::TextBlockView(text, {px, weight, 0, lines == 1 ? 0 : 1.4}, color, lines);
}

// Hands back two things: the parentless widget as the result and its layout through col, so
// callers pass in a null pointer and fill the layout afterwards. The caller must give the widget
// to a parent, which the sheet bodies do by returning it from their builder.
QWidget *sheetColumn(QVBoxLayout *&col, int spacing)
{
    auto *w = new QWidget;
    col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

// Shared by the league form and the manage sheet so that both fields look alike. codeStyle changes
// font and height only; filtering a code is the job of LigaLeagueForm::edited.
QLineEdit *sheetField(const QString &text, const QString &hint, bool codeStyle)
{
    auto *field = new QLineEdit(text);
    field->setPlaceholderText(hint);
    field->setFont(codeStyle ? ui::font(ui::TextStyle{22, ui::FontWeight::Bold, 3}) : ui::font(ui::TextStyle{15, ui::FontWeight::Medium}));
    field->setMinimumHeight(codeStyle ? 56 : 48);
    field->setStyleSheet(QStringLiteral("QLineEdit{background:#1A1A1A;color:white;border:1px solid #3D3D3D;border-radius:12px;"
                                        "padding:0 14px;selection-background-color:#8B45A3;}"
                                        "QLineEdit:focus{border:1px solid #8B45A3;}"));
    return field;
}

// The sheet form's frame below 700: handle, icon chip, title and subtitle, then the body.
class LigaSheetFrame : public QWidget {
public:
    // Takes over body by adding it to its layout, so body must arrive without another owner.
    // Options are read during construction and not kept.
    LigaSheetFrame(QWidget *body, char32_t icon, const QString &title, const LigaSheetOptions &o)
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(ui::space::PaddingPanel, ui::space::Px10, ui::space::PaddingPanel, ui::space::PaddingPanel);
        col->setSpacing(ui::space::GapLarge);
        auto *handle = new QWidget;
        handle->setFixedSize(40, 4);
        // The handle paints nothing itself. It reserves a 40 by 4 place in the layout, and
        // paintEvent draws the bar at whatever geometry the layout gave it.
        handle->setObjectName(QStringLiteral("handle"));
        col->addWidget(handle, 0, Qt::AlignHCenter);
        m_handle = handle;
        auto *head = new QHBoxLayout;
        head->setSpacing(ui::space::Gap);
        head->addWidget(new TodayIconChip(icon, o.accent, 40), 0, Qt::AlignTop);
        auto *titles = new QVBoxLayout;
        titles->setSpacing(ui::space::Px2);
        titles->addWidget(sheetText(title, 18, ui::FontWeight::Bold, ui::color::TextPrimary.color(), 2));
        if (!o.subtitle.isEmpty())
            titles->addWidget(sheetText(o.subtitle, 13, ui::FontWeight::Regular, ui::color::TextBody.color(), 2));
        head->addLayout(titles, 1);
        col->addLayout(head);
        col->addWidget(body);
        setAccessibleName(title);
    }

protected:
    // The outline is traced by hand because only the top corners are round: it runs up the left
    // side, curves at each top corner with the corner point as control point, and ends square at
    // the bottom where the sheet meets the window edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF r(rect());
        const qreal rad = ui::radius::Sheet;
        shape.moveTo(r.left(), r.bottom());
        shape.lineTo(r.left(), r.top() + rad);
        shape.quadTo(r.topLeft(), QPointF(r.left() + rad, r.top()));
        shape.lineTo(r.right() - rad, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + rad));
        shape.lineTo(r.bottomRight());
        shape.closeSubpath();
        p.fillPath(shape, ui::color::Surface.color());
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        p.drawRoundedRect(QRectF(m_handle->geometry()), 2, 2);
    }

private:
    QWidget *m_handle;
};

// Waits for a sheet route and returns the value it was closed with. The route pointer must not be
// used after the co_await.
QCoro::Task<QVariant> sheetAwaitRoute(ui::ModalRoute *route)
{
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    co_return co_await std::move(result);
}

// The row of two equal buttons under a confirmation or the code sheet.
QHBoxLayout *sheetPair(QWidget *a, QWidget *b)
{
    // Equal stretch factors together with the Expanding policy let both buttons share the width
    // whatever the length of their labels. The layout is returned without a parent, and the
    // buttons get theirs when it is added to a column.
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    a->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return row;
}

// Total XP at which a level begins: the square of 5 × (level − 1). Level 5 gives 20² = 400 and
// level 10 gives 45² = 2025; level 1 and anything below give 0. The product is done in 64 bits so
// that large levels do not overflow an int.
QString sheetXpOfLevel(int level)
{
    const qint64 base = level <= 1 ? 0 : qint64(5) * (level - 1);
    return formatXpExact(base * base);
}

// The league form of the create and join sheets.
class LigaLeagueForm : public QWidget {
public:
    // What differs between the two uses of the form. code switches on the live code filter and
    // switches off the name checks and the counter; maxChars is enforced here for names, while
    // codes are limited by ligaFormatCode.
    struct Spec {
        QString label, hint, help, action;
        int maxChars;
        bool code;
    };
    // out is shared with the coroutine that opened the sheet. It stays empty unless submit
    // succeeds, which is how a dismissed sheet is told apart from a finished one.
    LigaLeagueForm(Spec spec, LeagueSubmit submit, std::shared_ptr<std::optional<PrivateLeague>> out)
        : m_spec(std::move(spec)), m_submit(std::move(submit)), m_out(std::move(out))
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(ui::space::GapSmall);
        auto *labelRow = new QHBoxLayout;
        labelRow->setSpacing(ui::space::Gap);
        labelRow->addWidget(sheetText(m_spec.label, 13, ui::FontWeight::SemiBold, ui::color::TextBody.color(), 1), 1);
        // A name is never cut to the limit behind the student's back: the count shows it,
        // and a name past it is refused with the reason.
        if (!m_spec.code) {
            m_count = sheetText(QString(), 12, ui::FontWeight::Medium, ui::color::TextMuted.color(), 1);
            m_count->setObjectName(QStringLiteral("liga-form-count"));
            labelRow->addWidget(m_count, 0, Qt::AlignRight | Qt::AlignVCenter);
        }
        col->addLayout(labelRow);
        m_field = sheetField({}, m_spec.hint, m_spec.code);
        m_field->setAccessibleName(m_spec.label);
        col->addWidget(m_field);
        m_help = sheetText(m_spec.help, 12, ui::FontWeight::Regular, ui::color::TextMuted.color());
        m_help->setObjectName(QStringLiteral("liga-form-help"));
        col->addWidget(m_help);
        col->addSpacing(ui::space::GapSmall);
        m_button = new TodayPrimaryButton(m_spec.action, 0, [this] { fireAndForget(run(), "league form"); }, true);
        col->addWidget(m_button);
        // textEdited fires for the student's own edits and not for setText, so edited() can
        // rewrite the field without calling itself again.
        connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) { edited(text); });
        connect(m_field, &QLineEdit::returnPressed, this, [this] { fireAndForget(run(), "league form"); });
        m_last = m_field->text();
        showCount();
        // Focus is requested on the next pass of the event loop, because during construction the
        // form is not yet inside a visible window. The field as context object and the QPointer
        // cover a form destroyed before then.
        QTimer::singleShot(0, m_field, [f = QPointer<QLineEdit>(m_field)] {
            if (f)
                f->setFocus();
        });
    }
    [[nodiscard]] QLineEdit *field() const { return m_field; }

private:
    // Runs after each edit: first normalises a code, then stores the result as the state to fall
    // back on, then updates counter and message. The order matters, since the counter and the
    // length check read the field after it has been rewritten.
    void edited(const QString &text)
    {
        if (m_spec.code) {
            // The old text and caret are passed along because a full code rejects further input by
            // going back to them.
            const LigaCodeEdit e = ligaFormatCode(m_last, m_lastCaret, text, m_field->cursorPosition());
            if (e.text != text) {
                m_field->setText(e.text);
            }
            // setText moves the cursor to the end, so the caret has to be put back after it.
            // Without this, correcting a character in the middle of a code would throw the student
            // to its end.
            m_field->setCursorPosition(e.caret);
        }
        m_last = m_field->text();
        m_lastCaret = m_field->cursorPosition();
        showCount();
        // While a name is too long the message is rewritten on each edit, so the number in it
        // stays current. Otherwise the first acceptable edit clears any earlier error, including a
        // refusal from submit, and brings the help text back.
        if (!m_spec.code && m_field->text().trimmed().size() > m_spec.maxChars) {
            showError(tooLong());
        } else if (m_error) {
            m_error = false;
            m_help->setText(m_spec.help);
            m_help->setColor(ui::color::TextMuted.color());
        }
    }
    [[nodiscard]] QString tooLong() const
    {
        return QStringLiteral("Nome longo demais: tem %1 caracteres, o máximo é %2.")
            .arg(m_field->text().trimmed().size())
            .arg(m_spec.maxChars);
    }
    void showCount()
    {
        if (!m_count)
            return;
        // The trimmed length is shown because run() sends the trimmed text: "  3º ano B " counts
        // as 8/30. size() counts UTF-16 units, so a character outside the basic plane, such as
        // most emoji, counts as 2.
        const auto length = m_field->text().trimmed().size();
        m_count->setText(QStringLiteral("%1/%2").arg(length).arg(m_spec.maxChars));
        m_count->setColor(length > m_spec.maxChars ? QColor::fromRgba(kSheetRed) : ui::color::TextMuted.color());
    }
    // Errors replace the help text in the same line, and m_error remembers that so edited() knows
    // there is something to restore.
    void showError(const QString &message)
    {
        m_error = true;
        m_help->setText(message);
        m_help->setColor(QColor::fromRgba(kSheetRed));
    }
    // Why a name cannot be sent as it stands; none when it can.
    [[nodiscard]] std::optional<QString> nameProblem(const QString &trimmed) const
    {
        // Codes are not judged here; what was typed goes to submit, and a refusal comes back as a
        // LeagueException. For names the empty case is tested before the short one because it has
        // its own message.
        if (m_spec.code)
            return std::nullopt;
        if (trimmed.isEmpty())
            return QStringLiteral("Dê um nome para a liga, de %1 a %2 caracteres.").arg(kNameMin).arg(m_spec.maxChars);
        if (trimmed.size() < kNameMin)
            return QStringLiteral("Nome curto demais: use pelo menos %1 caracteres.").arg(kNameMin);
        if (trimmed.size() > m_spec.maxChars)
            return tooLong();
        return std::nullopt;
    }
    // Sends the form, started by the button or by Enter. On success it fills m_out and closes the
    // sheet; on a LeagueException it unlocks the form and shows the reason, leaving the typed text
    // for another try.
    QCoro::Task<> run()
    {
        const QString text = m_field->text().trimmed();
        if (m_busy)
            co_return;
        if (const auto problem = nameProblem(text)) {
            showError(*problem);
            co_return;
        }
        // Reached with empty text only in the code form, since nameProblem has already refused an
        // empty name. Sending an empty code is ignored without a message.
        if (text.isEmpty())
            co_return;
        // Set before the first suspension. Disabling the button does not stop Enter in the field,
        // so this flag is what keeps a second request from starting.
        m_busy = true;
        m_button->setLabel(QStringLiteral("Aguarde..."));
        m_button->setEnabledAction(nullptr);
        // The student can dismiss the sheet while the request runs, which destroys the form. self
        // detects that, and the local copies of m_out and m_submit keep the callable and the
        // result slot alive until the request has finished.
        QPointer<LigaLeagueForm> self(this);
        std::shared_ptr<std::optional<PrivateLeague>> out = m_out;
        LeagueSubmit submit = m_submit;
        // The outcome is carried out of the try block in locals, so that the check on self stands
        // once, ahead of both the success and the failure path.
        QString message;
        bool ok = false;
        PrivateLeague league;
        try {
            league = co_await submit(text);
            ok = true;
        } catch (const LeagueException &e) {
            message = e.message();
        }
        if (!self)
            co_return;
        if (ok) {
            *out = league;
            // *out has to be written before this call: closing wakes the coroutine that reads it.
            ligaCloseSheet(this, true);
            co_return;
        }
        m_busy = false;
        m_button->setLabel(m_spec.action);
        // setEnabledAction(nullptr) took the action away as well as disabling the button, so it
        // has to be supplied again here.
        m_button->setEnabledAction([this] { fireAndForget(run(), "league form"); });
        showError(message);
    }

    Spec m_spec;
    LeagueSubmit m_submit;
    std::shared_ptr<std::optional<PrivateLeague>> m_out;
    QLineEdit *m_field;
    ui::TextBlockView *m_help;
    ui::TextBlockView *m_count = nullptr;
    TodayPrimaryButton *m_button;
    // Text and caret as the previous edit left them, already normalised; ligaFormatCode returns to
    // them when a full code is overfilled.
    QString m_last;
    int m_lastCaret = 0;
    bool m_busy = false;
    bool m_error = false;
};

// The manage sheet's body: owner (name, code, new code) or member, the danger buttons.
class LigaManageBody : public QWidget {
public:
    // Name, code and rotate controls exist for the owner only, so m_name, m_save, m_code, m_rotate
    // and m_delete stay null for a member and are tested before use. current looks a league up
    // again by its id, which rotate() needs to show the new code.
    LigaManageBody(LeagueManageHandlers handlers, PrivateLeague league, std::function<std::optional<PrivateLeague>(QString)> current)
        : m_handlers(std::move(handlers)), m_league(std::move(league)), m_current(std::move(current))
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(ui::space::Gap);
        const bool owner = m_league.isOwner();
        if (owner) {
            col->addWidget(sheetText(QStringLiteral("Nome"), 13, ui::FontWeight::SemiBold, ui::color::TextBody.color(), 1));
            auto *row = new QHBoxLayout;
            row->setSpacing(ui::space::GapSmall);
            m_name = sheetField(m_league.name, {}, false);
            m_name->setMaxLength(kNameMax);
            m_name->setAccessibleName(QStringLiteral("Nome"));
            row->addWidget(m_name, 1);
            // Created without an action; refresh() supplies it once there is a change to save.
            m_save = new TodayGhostButton(QStringLiteral("Salvar"), 0, nullptr);
            row->addWidget(m_save);
            col->addLayout(row);
            connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
            if (m_league.codeLabel()) {
                auto *box = new QWidget;
                box->setAutoFillBackground(true);
                QPalette pal = box->palette();
                pal.setColor(QPalette::Window, ui::color::PageBackground.color());
                box->setPalette(pal);
                auto *b = new QHBoxLayout(box);
                b->setContentsMargins(14, 10, 10, 10);
                m_code = ligaCodeLabel(*m_league.codeLabel(), 20, 3);
                b->addWidget(m_code, 1);
                // The handlers are tested when the button is tapped, and a missing one makes the
                // tap do nothing. m_league is read at that moment too, so after a rotation the new
                // code is the one passed on.
                b->addWidget(iconButton(kSheetCopy, QStringLiteral("Copiar código"), [this] {
                    if (m_handlers.onCopyCode)
                        m_handlers.onCopyCode(m_league);
                }));
                b->addWidget(iconButton(kSheetShare, QStringLiteral("Compartilhar"), [this] {
                    if (m_handlers.onShareCode)
                        m_handlers.onShareCode(m_league);
                }));
                col->addWidget(box);
            }
            m_rotate = new TodayGhostButton(QStringLiteral("Trocar código"), 0, nullptr);
            col->addWidget(m_rotate);
        }
        m_errorLine = sheetText({}, 12, ui::FontWeight::Medium, QColor::fromRgba(kSheetRed));
        m_errorLine->setObjectName(QStringLiteral("liga-manage-error"));
        m_errorLine->hide();
        col->addWidget(m_errorLine);
        m_leave = new LigaDangerButton(QStringLiteral("Sair da liga"), [this] { fireAndForget(leave(), "leave league"); });
        col->addWidget(m_leave);
        if (owner) {
            m_delete = new LigaDangerButton(QStringLiteral("Apagar liga para todos"), [this] { fireAndForget(remove(), "delete league"); });
            col->addWidget(m_delete);
        }
        // Has to come last, when the buttons it enables have been created.
        refresh();
    }

private:
    // A 36 by 36 tap target around a 16 px glyph. Glyph and pressable get the same fixed size so
    // that the icon stays centred in the area that reacts.
    static QWidget *iconButton(char32_t icon, const QString &tip, std::function<void()> tap)
    {
        auto *glyph = new ui::IconGlyphView(ui::IconGlyph{icon, 16, ui::color::TextPrimary.color()});
        glyph->setFixedSize(36, 36);
        auto *b = new TodayPressable(glyph, std::move(tap), ui::radius::Control, tip);
        b->setToolTip(tip);
        b->setFixedSize(36, 36);
        return b;
    }
    // Derives the state of Save and Rotate from m_busy and the name field; call it after changing
    // either. The leave and delete buttons are not touched here, which is why their coroutines
    // test m_busy themselves.
    void refresh()
    {
        if (m_save) {
            // Compared after trimming, so adding a space to the end of "3º ano B" does not enable
            // Save.
            const bool changed = m_name->text().trimmed() != m_league.name;
            m_save->setEnabledAction(!m_busy && changed ? std::function<void()>([this] { fireAndForget(rename(), "rename league"); })
                                                        : std::function<void()>());
        }
        if (m_rotate)
            m_rotate->setEnabledAction(m_busy ? std::function<void()>() : [this] { fireAndForget(rotate(), "rotate code"); });
    }
    // Runs one handler: busy while it runs, the refusal in the error line.
    QCoro::Task<bool> runHandler(std::function<QCoro::Task<>()> work)
    {
        // Callers check m_busy before getting here; this function only sets it. An earlier refusal
        // is hidden first, so it cannot be read as the result of the new attempt.
        m_busy = true;
        m_errorLine->hide();
        refresh();
        // The handler may take long enough for the sheet to be closed. In that case the result is
        // false and no member is touched, and callers still test their own QPointer before using
        // this.
        QPointer<LigaManageBody> self(this);
        QString message;
        bool ok = false;
        try {
            co_await work();
            ok = true;
        } catch (const LeagueException &e) {
            message = e.message();
        }
        if (!self)
            co_return false;
        // Cleared before refresh(), which would otherwise leave the buttons disabled. This runs
        // after success as well, because rotate() keeps the sheet open.
        m_busy = false;
        if (!ok) {
            m_errorLine->setText(message);
            m_errorLine->show();
        }
        refresh();
        co_return ok;
    }
    // The only action without a confirmation, since a name can be changed back. The sheet closes
    // on success; on refusal it stays open with the reason shown and the typed name intact.
    QCoro::Task<> rename()
    {
        if (m_busy || !m_handlers.onRename)
            co_return;
        const QString name = m_name->text().trimmed();
        auto handler = m_handlers.onRename;
        QPointer<LigaManageBody> self(this);
        // Named: GCC 12 may destroy a temporary std::function argument of a co_await twice.
        std::function<QCoro::Task<>()> work = [handler, name]() { return handler(name); };
        const bool ok = co_await runHandler(std::move(work));
        if (self && ok)
            ligaCloseSheet(this);
    }
    // Asks first, runs the handler, then updates the code in the open sheet instead of closing it,
    // so the owner can copy or share the new one at once.
    QCoro::Task<> rotate()
    {
        if (m_busy || !m_handlers.onRotateCode)
            co_return;
        QPointer<LigaManageBody> self(this);
        const bool confirmed = co_await ligaConfirm(this, QStringLiteral("Trocar o código?"),
                                                    QStringLiteral("O código de agora deixa de valer. Quem já está na liga continua nela."),
                                                    QStringLiteral("Trocar"), false);
        // The confirmation is a suspension point: meanwhile the sheet may have gone or another
        // action may have started. That is why m_busy is tested a second time.
        if (!self || !confirmed || m_busy)
            co_return;
        const bool ok = co_await runHandler(m_handlers.onRotateCode);
        if (!self || !ok || !m_current)
            co_return;
        // The page reloaded its leagues: the box follows the new code.
        if (const std::optional<PrivateLeague> now = m_current(m_league.id); now && now->codeLabel()) {
            // Only the code is taken over, which is enough for the copy and share buttons to pass
            // on the new one. If the lookup finds no league or no code, the box keeps what it
            // showed.
            m_league.code = now->code;
            if (m_code) {
                m_code->setText(*now->codeLabel());
                m_code->setAccessibleName(*now->codeLabel());
            }
        }
    }
    // Same pattern as remove(): confirm, test self and m_busy again, run, close on success. The
    // text depends on the role, because an owner who leaves passes the league on while a member
    // needs the code to return.
    QCoro::Task<> leave()
    {
        if (m_busy || !m_handlers.onLeave)
            co_return;
        QPointer<LigaManageBody> self(this);
        const QString message = m_league.isOwner()
                                    ? QStringLiteral("Você deixa de ser o dono: a liga passa para o membro mais antigo. Se você for o último, ela é apagada.")
                                    : QStringLiteral("Você sai do placar de ") + m_league.name + QStringLiteral(". Para voltar, precisa do código de novo.");
        const bool confirmed = co_await ligaConfirm(this, QStringLiteral("Sair da liga?"), message, QStringLiteral("Sair"), true);
        if (!self || !confirmed || m_busy)
            co_return;
        const bool ok = co_await runHandler(m_handlers.onLeave);
        if (self && ok)
            ligaCloseSheet(this);
    }
    QCoro::Task<> remove()
    {
        if (m_busy || !m_handlers.onDelete)
            co_return;
        QPointer<LigaManageBody> self(this);
        const bool confirmed = co_await ligaConfirm(this, QStringLiteral("Apagar a liga?"),
                                                    QStringLiteral("Todo mundo sai e o placar some. Isso não tem volta."),
                                                    QStringLiteral("Apagar"), true);
        if (!self || !confirmed || m_busy)
            co_return;
        const bool ok = co_await runHandler(m_handlers.onDelete);
        if (self && ok)
            ligaCloseSheet(this);
    }

    LeagueManageHandlers m_handlers;
    // The sheet's own copy. It is the reference for "name changed" in refresh(), and rotate()
    // updates its code.
    PrivateLeague m_league;
    std::function<std::optional<PrivateLeague>(QString)> m_current;
    QLineEdit *m_name = nullptr;
    TodayGhostButton *m_save = nullptr;
    TodayGhostButton *m_rotate = nullptr;
    QLabel *m_code = nullptr;
    ui::TextBlockView *m_errorLine;
    LigaDangerButton *m_leave;
    LigaDangerButton *m_delete = nullptr;
    bool m_busy = false;
};

// One tile of the tier ladder.
class LigaLadderTile : public QWidget {
public:
    // you marks the student's own tier with a pill, viewed marks the tier whose board is on screen
    // with a tinted background. The two are independent, so one tile can carry both.
    LigaLadderTile(int tier, bool you, bool viewed) : m_color(LeagueUtils::look(tier).color), m_viewed(viewed)
    {
        const LeagueTierLook look = LeagueUtils::look(tier);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(ui::space::Gap);
        row->addWidget(new TodayIconChip(look.icon, look.color, 40));
        auto *col = new QVBoxLayout;
        col->setSpacing(ui::space::Px2);
        col->addWidget(sheetText(LeagueUtils::tierLabel(tier), 14, ui::FontWeight::Bold, AppTheme::readableOnDark(look.color), 1));
        col->addWidget(sheetText(ligaLadderSubtitle(tier), 12, ui::FontWeight::Regular, ui::color::TextMuted.color(), 1));
        row->addLayout(col, 1);
        if (you) {
            auto *pill = new QLabel(QStringLiteral("você"));
            pill->setObjectName(QStringLiteral("liga-ladder-you"));
            pill->setFont(ui::font(ui::TextStyle{11, ui::FontWeight::Bold}));
            pill->setStyleSheet(QStringLiteral("color:#ECC855;background:rgba(236,200,85,36);border:1px solid rgba(236,200,85,82);"
                                               "border-radius:9px;padding:1px 8px;"));
            row->addWidget(pill);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_viewed ? AppTheme::toolEdge(m_color) : ui::color::Hairline.color(), 1));
        p.setBrush(m_viewed ? AppTheme::toolWash(m_color) : ui::color::PageBackground.color());
        // The half-pixel inset keeps the 1 px outline inside the widget and on whole pixels;
        // without it half of the stroke would be clipped at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    }

private:
    QColor m_color;
    bool m_viewed;
};
} // namespace

// Turns an edit into a clean code: upper case, with anything but A–Z, 0–9 and the hyphen dropped.
// A hyphen is kept where typed but not inserted, so "abcd-ef" becomes "ABCD-EF" and "abcdef"
// becomes "ABCDEF".
LigaCodeEdit ligaFormatCode(const QString &oldText, int oldCaret, const QString &newText, int newCaret)
{
    QString cleaned;
    cleaned.reserve(newText.size());
    for (const QChar c : newText.toUpper()) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-')
            cleaned.append(c);
    }
    // Dropped characters shorten the text, so the caret is pulled back into range: typing "é"
    // after "AB" leaves "AB", and the caret goes from 3 to 2.
    int caret = qBound(0, newCaret, int(cleaned.size()));
    if (cleaned.size() > kCodeMax) {
        // Typing into a full code changes nothing: "ABCD-EFGH" plus an X in the middle returns the
        // old text and caret, where cutting would have pushed out the last character. A paste into
        // a shorter field is cut instead: "abcd-efgh-ij" into an empty one gives "ABCD-EFGH" with
        // the caret at 9.
        if (oldText.size() >= kCodeMax)
            return {oldText, qBound(0, oldCaret, int(oldText.size()))};
        cleaned.truncate(kCodeMax);
        caret = std::min(caret, kCodeMax);
    }
    return {cleaned, caret};
}

QString ligaLadderSubtitle(int tier)
{
    // First level of each tier, indexed by tier 0 to 5. The index must come from clampTier, as
    // anything beyond 5 would read past the table.
    static const int firstLevel[] = {1, 5, 10, 18, 30, 50};
    const int t = LeagueUtils::clampTier(tier);
    if (t == 0)
        return QStringLiteral("Onde todo mundo começa");
    // For tier 2 this reads level 10 and the XP from sheetXpOfLevel, 45² = 2025, in the format of
    // formatXpExact. Tier 0 has returned above because it has no threshold to name.
    return QStringLiteral("A partir do nível ") + QString::number(firstLevel[t]) + QStringLiteral(" · ") + sheetXpOfLevel(firstLevel[t]) +
           QStringLiteral(" XP");
}

void ligaCloseSheet(QWidget *inside, const QVariant &value)
{
    // The route is found from the widget given, so a confirmation opened over another sheet closes
    // itself and leaves the one below. When no route is found the call does nothing.
    if (ui::ModalRoute *route = ui::ModalRoute::of(inside))
        route->close(value);
}

// Shows a body in the frame that suits the window and returns the value the route was closed with.
// body must create a new, parentless widget on each call, since the frame takes it over. A null
// context returns an invalid QVariant without calling body.
QCoro::Task<QVariant> showLigaSheet(QWidget *context, std::function<QWidget *()> body, char32_t icon, const QString &title,
                                    LigaSheetOptions options)
{
    if (!context)
        co_return QVariant();
    if (DesktopDialog::applies(context)) {
        // title is a reference while the builder is a stored callable, so the builder captures a
        // copy of its own.
        const QString t = title;
        std::function<QWidget *()> builder = [body, icon, t, options]() -> QWidget * {
            DesktopDialogOptions o;
            o.icon = icon;
            o.accent = options.accent;
            o.title = t;
            o.subtitle = options.subtitle;
            o.body = body();
            o.maxWidth = options.maxWidth;
            auto *dialog = new DesktopDialog(o);
            dialog->setAccessibleName(t);
            return dialog;
        };
        co_return co_await DesktopDialog::show(context, std::move(builder), true);
    }
    ui::SheetOptions sheet;
    sheet.maxWidth = kSheetMaxWidth;
    sheet.barrierLabel = title;
    // Unlike the desktop branch, which leaves the call to the dialog builder, body runs right
    // here, before the first suspension.
    ui::SheetRoute *route = ui::SheetRoute::show(context, new LigaSheetFrame(body(), icon, title, options), sheet);
    co_return co_await sheetAwaitRoute(route);
}

// Resolves to true only when the confirm button was tapped. destructive selects the red button,
// the red accent and the alert icon. Strings are taken by value so that they live in the coroutine
// frame for as long as the question is open.
QCoro::Task<bool> ligaConfirm(QWidget *context, QString title, QString message, QString confirmLabel, bool destructive)
{
    std::function<QWidget *()> body = [message, confirmLabel, destructive]() -> QWidget * {
        QVBoxLayout *col = nullptr;
        QWidget *w = sheetColumn(col, ui::space::GapLarge);
        col->addWidget(sheetText(message, 14, ui::FontWeight::Regular, ui::color::TextBody.color()));
        QWidget *self = w;
        auto *cancel = new TodayGhostButton(QStringLiteral("Cancelar"), 0, [self] { ligaCloseSheet(self, false); });
        QWidget *confirm = destructive ? static_cast<QWidget *>(new LigaDangerButton(confirmLabel, [self] { ligaCloseSheet(self, true); }))
                                       : new TodayPrimaryButton(confirmLabel, 0, [self] { ligaCloseSheet(self, true); }, true);
        col->addLayout(sheetPair(cancel, confirm));
        return w;
    };
    LigaSheetOptions o;
    o.maxWidth = 420;
    if (destructive)
        o.accent = QColor::fromRgba(kSheetRed);
    const QVariant v = co_await showLigaSheet(context, std::move(body), destructive ? kSheetAlert : kSheetQuestion, title, o);
    // A route closed without a value yields an invalid QVariant, which counts as a refusal just
    // like Cancel.
    co_return v.isValid() && v.toBool();
}

LigaDangerButton::LigaDangerButton(const QString &label, std::function<void()> onTap, QWidget *parent)
    : TodayGhostButton(label, 0, std::move(onTap), parent)
{
    const QColor red = QColor::fromRgba(kSheetRed);
    setInk(AppTheme::readableOnDark(red), AppTheme::toolWash(red), AppTheme::toolEdge(red));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The menu records the choice and closes; the action itself runs afterwards, so the profile or the
// removal does not start under an open sheet. Dismissing the menu leaves 0 and nothing runs. An
// entry without a username gets no profile button and no subtitle.
QCoro::Task<> showMemberMenu(QWidget *context, RankingEntry row, std::function<QCoro::Task<>()> remove, std::function<void()> viewProfile)
{
    auto chosen = std::make_shared<int>(0); // 1 view profile, 2 remove
    const QString name = row.displayName();
    const bool hasUser = !row.username.isEmpty();
    std::function<QWidget *()> body = [chosen, name, hasUser]() -> QWidget * {
        QVBoxLayout *col = nullptr;
        QWidget *w = sheetColumn(col, ui::space::Gap);
        QWidget *self = w;
        if (hasUser)
            col->addWidget(new TodayGhostButton(QStringLiteral("Ver perfil"), kSheetUser, [self, chosen] {
                *chosen = 1;
                ligaCloseSheet(self);
            }));
        col->addWidget(new LigaDangerButton(QStringLiteral("Remover da liga"), [self, chosen, name] {
            QPointer<QWidget> guard(self);
            // The lambda captures nothing and takes its data as parameters on purpose. Parameters
            // are copied into the coroutine frame, while captures would live in the temporary
            // lambda object, which is gone after this statement although the coroutine is still
            // waiting for the answer.
            fireAndForget([](QPointer<QWidget> guard, std::shared_ptr<int> chosen, QString name) -> QCoro::Task<> {
                const bool ok = co_await ligaConfirm(guard, QStringLiteral("Remover ") + name + QStringLiteral("?"),
                                                     QStringLiteral("A pessoa sai da liga. Se ela tiver o código, pode entrar de novo; troque o código para impedir."),
                                                     QStringLiteral("Remover"), true);
                // Removal needs two steps, the menu entry and this confirmation. Declining leaves
                // the menu open with chosen still 0. If the menu has gone meanwhile, the choice is
                // dropped.
                if (ok && guard) {
                    *chosen = 2;
                    ligaCloseSheet(guard);
                }
            }(guard, chosen, name), "member remove");
        }));
        return w;
    };
    LigaSheetOptions o;
    o.accent = QColor::fromRgba(kSheetPurple);
    o.maxWidth = 400;
    if (hasUser)
        o.subtitle = QLatin1Char('@') + row.username;
    (void)co_await showLigaSheet(context, std::move(body), kSheetUser, name, o);
    // Read after the sheet has closed, which is why the buttons write chosen before they call
    // ligaCloseSheet. Both callbacks are optional.
    if (*chosen == 1 && viewProfile)
        viewProfile();
    else if (*chosen == 2 && remove)
        co_await remove();
}

// Returns nothing: the outcome reaches the caller through the handlers, which the body runs while
// the sheet is open. Handlers and league are copied into the builder and from there into the body.
QCoro::Task<> showManageLeague(QWidget *context, LeagueManageHandlers handlers, PrivateLeague league,
                               std::function<std::optional<PrivateLeague>(QString)> current)
{
    std::function<QWidget *()> body = [handlers, league, current]() -> QWidget * { return new LigaManageBody(handlers, league, current); };
    LigaSheetOptions o;
    o.accent = QColor::fromRgba(kSheetPurple);
    o.subtitle = league.name;
    (void)co_await showLigaSheet(context, std::move(body), kSheetSettings,
                                 league.isOwner() ? QStringLiteral("Gerenciar liga") : QStringLiteral("Opções da liga"), o);
}

QCoro::Task<std::optional<PrivateLeague>> showCreateLeague(QWidget *context, LeagueSubmit create)
{
    // Held jointly by this coroutine, the builder and the form, so none of them depends on another
    // staying alive. It holds a league once create has succeeded and is still empty after a
    // dismissal.
    auto out = std::make_shared<std::optional<PrivateLeague>>();
    std::function<QWidget *()> body = [create, out]() -> QWidget * {
        return new LigaLeagueForm({QStringLiteral("Nome da liga"), QStringLiteral("Ex.: 3º ano B"),
                                   QStringLiteral("De 3 a 30 caracteres. Todo mundo da liga vê esse nome. Depois de criar, você recebe um código para chamar a galera."),
                                   QStringLiteral("Criar liga"), kNameMax, false},
                                  create, out);
    };
    LigaSheetOptions o;
    o.accent = QColor::fromRgba(kSheetPurple);
    o.subtitle = QStringLiteral("Para a sua turma, escola ou cursinho");
    (void)co_await showLigaSheet(context, std::move(body), kSheetPlus, QStringLiteral("Criar liga"), o);
    std::optional<PrivateLeague> result = *out;
    co_return result;
}

// Works like showCreateLeague, but with code set: input is filtered while typing, and a wrong code
// is reported by join as a LeagueException instead of being checked here.
QCoro::Task<std::optional<PrivateLeague>> showJoinLeague(QWidget *context, LeagueSubmit join)
{
    auto out = std::make_shared<std::optional<PrivateLeague>>();
    std::function<QWidget *()> body = [join, out]() -> QWidget * {
        return new LigaLeagueForm({QStringLiteral("Código"), QStringLiteral("ABCD-EFGH"),
                                   QStringLiteral("São 8 letras e números. Maiúscula ou minúscula, tanto faz."), QStringLiteral("Entrar"),
                                   kCodeMax, true},
                                  join, out);
    };
    LigaSheetOptions o;
    o.accent = QColor::fromRgba(kSheetPurple);
    o.subtitle = QStringLiteral("Peça o código para quem criou");
    (void)co_await showLigaSheet(context, std::move(body), kSheetKey, QStringLiteral("Entrar numa liga"), o);
    std::optional<PrivateLeague> result = *out;
    co_return result;
}

// Copy and share leave the sheet open, so both can be used one after the other; "Pronto" closes
// it. A league without a code label gets an empty box.
QCoro::Task<> showLeagueCode(QWidget *context, PrivateLeague league, std::function<void(PrivateLeague)> copy,
                             std::function<void(PrivateLeague)> share)
{
    std::function<QWidget *()> body = [league, copy, share]() -> QWidget * {
        QVBoxLayout *col = nullptr;
        QWidget *w = sheetColumn(col, ui::space::GapLarge);
        col->addWidget(sheetText(QStringLiteral("Mande este código para a galera entrar. Só você, que é o dono, vê o código; dá para trocar quando quiser."),
                                 14, ui::FontWeight::Regular, ui::color::TextBody.color()));
        auto *box = new QWidget;
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, ui::color::PageBackground.color());
        box->setPalette(pal);
        auto *b = new QHBoxLayout(box);
        b->setContentsMargins(16, 16, 16, 16);
        b->addWidget(ligaCodeLabel(league.codeLabel().value_or(QString()), 26, 4), 0, Qt::AlignCenter);
        col->addWidget(box);
        col->addLayout(sheetPair(new TodayGhostButton(QStringLiteral("Copiar"), kSheetCopy, [copy, league] {
                                if (copy)
                                    copy(league);
                            }),
                            new TodayGhostButton(QStringLiteral("Compartilhar"), kSheetShare, [share, league] {
                                if (share)
                                    share(league);
                            })));
        QWidget *self = w;
        col->addWidget(new TodayPrimaryButton(QStringLiteral("Pronto"), 0, [self] { ligaCloseSheet(self); }, true));
        return w;
    };
    LigaSheetOptions o;
    o.accent = QColor::fromRgba(kSheetPurple);
    o.maxWidth = 440;
    o.subtitle = league.name;
    (void)co_await showLigaSheet(context, std::move(body), kSheetCheck, QStringLiteral("Liga criada"), o);
}

QCoro::Task<> showLigaLadder(QWidget *context, std::function<void(int)> pick, int viewedTier, std::optional<LeagueSummary> summary)
{
    // Starts at -1 because 0 is a real tier and could not stand for "nothing chosen".
    auto chosen = std::make_shared<int>(-1);
    // Without a summary no tile carries the "você" pill, so an unknown standing is not shown as
    // tier 0.
    const std::optional<int> you = summary ? std::optional<int>(summary->tier) : std::nullopt;
    std::function<QWidget *()> body = [chosen, viewedTier, you]() -> QWidget * {
        QVBoxLayout *col = nullptr;
        QWidget *w = sheetColumn(col, ui::space::GapSmall);
        col->addWidget(sheetText(QStringLiteral("Ela sobe sozinha conforme você ganha XP e nunca cai. Clique numa Liga para ver o placar dela."),
                                 13, ui::FontWeight::Regular, ui::color::TextBody.color()));
        col->addSpacing(ui::space::Px4);
        QWidget *self = w;
        // Counts down so that the highest tier stands at the top. The bounds match the six entries
        // of firstLevel in ligaLadderSubtitle.
        for (int t = 5; t >= 0; --t) {
            auto *tile = new TodayPressable(new LigaLadderTile(t, you && *you == t, t == LeagueUtils::clampTier(viewedTier)),
                                            [self, chosen, t] {
                                                *chosen = t;
                                                ligaCloseSheet(self);
                                            },
                                            ui::radius::Card, LeagueUtils::tierLabel(t));
            col->addWidget(tile);
        }
        return w;
    };
    LigaSheetOptions o;
    o.subtitle = QStringLiteral("A Liga é o seu nível");
    (void)co_await showLigaSheet(context, std::move(body), kSheetTrophy, QStringLiteral("Ligas"), o);
    // pick runs after the ladder has closed, and not at all when it was dismissed.
    if (*chosen >= 0 && pick)
        pick(*chosen);
}

namespace {
// The phone list of the state picker.
class LigaStateSheet : public QWidget {
public:
    // Each row closes the sheet with its state code as a QString, and so does the "Meu estado"
    // shortcut, which exists only when own is known. showLigaStatePicker recognises a choice by
    // that type.
    LigaStateSheet(std::optional<QString> current, std::optional<QString> own)
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, ui::space::Px10, 0, 0);
        col->setSpacing(0);
        auto *handle = new QLabel;
        handle->setFixedSize(40, 4);
        handle->setStyleSheet(QStringLiteral("background:#3D3D3D;border-radius:2px;"));
        col->addWidget(handle, 0, Qt::AlignHCenter);
        auto *head = new QHBoxLayout;
        head->setContentsMargins(20, 14, 16, 12);
        head->addWidget(new ui::IconGlyphView(ui::IconGlyph{kSheetPin, 18, ui::color::Gold.color()}));
        head->addWidget(sheetText(QStringLiteral("Escolher estado"), 17, ui::FontWeight::Bold, ui::color::TextPrimary.color(), 1), 1);
        if (own) {
            const QString code = *own;
            auto *mine = new TodayPressable(sheetText(QStringLiteral("Meu estado"), 13, ui::FontWeight::SemiBold, ui::color::Gold.color(), 1),
                                            [this, code] { ligaCloseSheet(this, code); }, ui::radius::Control, QStringLiteral("Meu estado"));
            head->addWidget(mine);
        }
        col->addLayout(head);
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette dp = divider->palette();
        dp.setColor(QPalette::Window, ui::color::Hairline.color());
        divider->setPalette(dp);
        col->addWidget(divider);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const BrState &st : brStates) {
            const QString code = QString::fromLatin1(st.code);
            const bool isCurrent = current && *current == code;
            auto *face = new QWidget;
            auto *r = new QHBoxLayout(face);
            r->setContentsMargins(20, 12, 20, 12);
            // Rows other than the current one get icon 0 but keep the 20 by 20 box, so the state
            // names line up in one column.
            auto *mark = new ui::IconGlyphView(ui::IconGlyph{isCurrent ? kSheetCheck : char32_t(0), 16, ui::color::Gold.color()});
            mark->setFixedSize(20, 20);
            r->addWidget(mark);
            r->addWidget(sheetText(brStateName(code), 14, isCurrent ? ui::FontWeight::Bold : ui::FontWeight::Medium,
                                   isCurrent ? ui::color::Gold.color() : ui::color::TextPrimary.color(), 1),
                         1);
            r->addWidget(sheetText(code + (own && *own == code ? QStringLiteral(" · meu estado") : QString()), 11, ui::FontWeight::Bold,
                                   ui::color::TextMuted.color(), 1));
            rows->addWidget(new TodayPressable(face, [this, code] { ligaCloseSheet(this, code); }, 0, brStateName(code)));
        }
        scroll->setWidget(list);
        // Viewport and list stay unfilled so that the surface drawn in paintEvent shows through
        // behind the rows.
        scroll->viewport()->setAutoFillBackground(false);
        col->addWidget(scroll, 1);
        setAccessibleName(QStringLiteral("Escolher estado"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal rad = ui::radius::Sheet;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Surface.color());
        // The rectangle reaches one corner radius below the widget. Its lower round corners fall
        // outside and are clipped, which leaves round corners at the top and a square bottom edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, rad), rad, rad);
    }
};
} // namespace

// Returns the chosen code, or nothing for a null context or a dismissed sheet. It goes round
// showLigaSheet because the desktop has its own picker dialog and the phone list brings its own
// header and scroll area.
QCoro::Task<std::optional<QString>> showLigaStatePicker(QWidget *context, std::optional<QString> current, std::optional<QString> own)
{
    if (!context)
        co_return std::nullopt;
    if (DesktopDialog::applies(context))
        co_return co_await showBrStatePickerDialog(context, current, own);
    ui::SheetOptions sheet;
    sheet.maxWidth = kSheetMaxWidth;
    sheet.maxHeightFraction = 0.75;
    sheet.barrierLabel = QStringLiteral("Escolher estado");
    sheet.extent = ui::SheetExtent{0.75, 0.25, 0.75};
    ui::SheetRoute *route = ui::SheetRoute::show(context, new LigaStateSheet(current, own), sheet);
    const QVariant v = co_await sheetAwaitRoute(route);
    // The type is tested as well as validity, so a close value that is not a string is not turned
    // into a state code.
    if (v.isValid() && v.typeId() == QMetaType::QString)
        co_return v.toString();
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_liga_sheets.cpp"
