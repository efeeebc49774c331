/*
 * The profile editing form, with a live preview beside the cards on a wide window and as a
 * shrinking header over them on a narrow one. The controller holds the edited values and signals
 * each change; onUpdate() then refreshes the bar, the cards and the preview. The cards are built
 * once, by arrange(), after the first load; the name and bio fields are made in the constructor
 * and live on, so typing survives each refresh. Leaving with unsaved edits goes through
 * confirmDiscard(), and save() sends a changed name before the rest. m_leaving lets the pop
 * through and keeps onUpdate() from showing messages.
 */
#include "features/user/profile/screens/profile_edit_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/profile_type.h"
#include "core/router/home_routes.h"
#include "core/services/ranking/ranking_service.h"
#include "features/user/profile/edit/accent_color_picker.h"
#include "features/user/profile/edit/cover_picker.h"
#include "features/user/profile/edit/edit_frame_section.h"
#include "features/user/profile/edit/edit_live_preview.h"
#include "features/user/profile/edit/edit_olympics_section.h"
#include "features/user/profile/edit/edit_preview_header.h"
#include "features/user/profile/edit/edit_showcase_section.h"
#include "features/user/profile/edit/name_style_section.h"
#include "features/user/profile/edit/visibility_section.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/profile_card.h"
#include "features/user/profile/widgets/profile_surface.h"
#include "platform/async/async.h"
#include "platform/identity/bio_rule.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/router/router_back.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kEditLockClockGlyph = 0xE10B;
constexpr int kNameFieldHeight = 44;
constexpr char32_t kEditUndoGlyph = 0xE2A1; // undo-2
constexpr char32_t kEditPencilGlyph = 0xE2E7;
constexpr char32_t kEditDiscardGlyph = 0xE193;
constexpr int kNameMaxLength = 50;
constexpr int kBioMaxLength = identity::kBioMaxChars;
// With the padding, outline and margin of 6 + 1 + 4 px at top and bottom, the bio box is three
// text lines plus 22 px high.
constexpr int kBioLines = 3;
constexpr int kAvatarEntrySize = 72;
constexpr int kPhoneCardGap = 16;
constexpr int kDesktopCardGap = 20;
constexpr int kBottomInset = 40;
const QColor kEditGold{0xFFECC855};
const QColor kEditPurple{0xFF8B45A3};
const QColor kEditGrey{0xFF808080};

// Returns a wrapping label without a parent; plain text shows any markup in the string as typed.
QLabel *editScreenLabel(const QString &text, const ProfileTextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

QLabel *editSectionLabel(const QString &text)
{
    auto *label = editScreenLabel(text, ProfileType::caption(ui::color::TextBody));
    label->setObjectName(QStringLiteral("SectionLabel"));
    return label;
}

// The viewport paints no background, so the page behind shows between the cards. The content takes
// the viewport's width and scrolls only vertically.
QScrollArea *editScroll()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// A text button with an icon before its label.
QToolButton *editTextButton(const QString &label, char32_t glyph, const QColor &color)
{
    auto *b = new QToolButton;
    b->setText(label);
    b->setAccessibleName(label);
    // A glyph of 0 means no icon, as "Alterar" uses it; the button then keeps no room for one.
    b->setToolButtonStyle(glyph ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    if (glyph)
        b->setIcon(ui::IconGlyph{glyph, 16, color}.icon());
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    QPalette palette = b->palette();
    palette.setColor(QPalette::ButtonText, color);
    b->setPalette(palette);
    b->setFont(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    return b;
}
// Runs a rename whose answer reaches the page through the controller's messages.
QCoro::Task<> editScreenRename(QCoro::Task<bool> rename)
{
    (void)co_await std::move(rename);
}
} // namespace

// A card's content that follows the controller: laid out by its height, replaced whole.
class EditSlot : public QWidget {
public:
    EditSlot()
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    // Swaps the slot's content. The old child is hidden first, because layouts skip hidden widgets
    // and the slot would otherwise be as high as both. It is deleted later and not here, since a
    // click on that very child, such as the revert button, may have caused the refresh.
    void setChild(QWidget *child)
    {
        if (m_child) {
            m_child->hide();
            m_child->deleteLater();
        }
        m_child = child;
        layout()->addWidget(child);
        // Shown at once: a child the layout only shows later is laid out as empty first,
        // and the card around it kept that height.
        child->show();
    }

private:
    QPointer<QWidget> m_child;
};

// Prepares the fields, the bar and a spinner, then starts the load. The cards wait for the loaded
// data, so everything arrange() creates is still null here, and the methods that can run early
// test for it.
ProfileEditScreen::ProfileEditScreen(QString, QWidget *parent) : QWidget(parent), m_ctrl(new ProfileEditController(this))
{
    setObjectName(QStringLiteral("ProfileEditScreen"));
    setAccessibleName(QStringLiteral("Editar perfil"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_name = new QLineEdit;
    m_name->setAccessibleName(QStringLiteral("Nome"));
    m_name->setPlaceholderText(QStringLiteral("Seu nome"));
    m_name->setMaxLength(kNameMaxLength);
    m_bio = new QPlainTextEdit;
    m_bio->setAccessibleName(QStringLiteral("Bio"));
    m_bio->setPlaceholderText(QStringLiteral("Conte um pouco sobre você..."));
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_bio)}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, ui::color::Hairline.color());
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::PlaceholderText, ui::color::TextMuted.color());
        field->setPalette(palette);
        field->setFont(ui::font(ui::TextStyle{14}));
    }
    // The kit's field look: a rounded dark box whose outline turns purple with the focus.
    const QString fieldLook = QStringLiteral("%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 10px; padding: %5; }"
                                             "%1:focus { border: 1px solid %6; }"
                                             "%1:disabled { color: %7; }");
    // Fills the one template for both field types: %1 is the widget class, %5 its padding, and the
    // colours are shared. The class name in the selector keeps the rule off other kinds of child
    // widget.
    const auto look = [&](const char *type, const char *padding) {
        return fieldLook.arg(QLatin1String(type), ui::color::Hairline.color().name(), ui::color::TextPrimary.color().name(),
                             ui::color::Outline.color().name(), QLatin1String(padding), ui::color::Accent.color().name(),
                             ui::color::TextMuted.color().name());
    };
    m_name->setStyleSheet(look("QLineEdit", "0 12px"));
    m_name->setFixedHeight(kNameFieldHeight);
    m_bio->setStyleSheet(look("QPlainTextEdit", "6px 8px"));
    // Its lines in the field's own font, with the padding, the outline and the document's margin.
    m_bio->setFixedHeight(QFontMetrics(m_bio->font()).lineSpacing() * kBioLines + 2 * (6 + 1 + 4));
    m_bioCounter = editScreenLabel(QString(), ProfileType::caption());
    m_bioCounter->setAlignment(Qt::AlignRight);
    connect(m_name, &QLineEdit::textChanged, this, &ProfileEditScreen::onTyped);
    connect(m_bio, &QPlainTextEdit::textChanged, this, [this] {
        // At most the bio rule's length: longer input is cut where it went over.
        const QString text = m_bio->toPlainText();
        if (text.size() > kBioMaxLength) {
            QTextCursor cursor = m_bio->textCursor();
            // setPlainText() emits textChanged again, and that inner call, now within the limit,
            // runs onTyped(). The outer call therefore only puts the cursor at the end and
            // returns, which avoids doing the work twice.
            m_bio->setPlainText(text.left(kBioMaxLength));
            cursor.setPosition(kBioMaxLength);
            m_bio->setTextCursor(cursor);
            return;
        }
        onTyped();
    });

    rebuildBar();
    m_body = new QWidget;
    m_arrangement = new QBoxLayout(QBoxLayout::TopToBottom, m_body);
    m_arrangement->setContentsMargins(0, 0, 0, 0);
    m_arrangement->setSpacing(0);
    m_loadingView = new QWidget;
    auto *centre = new QVBoxLayout(m_loadingView);
    centre->addWidget(new ui::BusyRing(32, ui::BusyRingStyle{.color = kEditPurple}), 0, Qt::AlignCenter);
    m_arrangement->addWidget(m_loadingView, 1);
    column->addWidget(m_body, 1);

    // Back gestures and system back: a dirty form refuses the pop and asks first.
    m_scope = new PopScope(this);
    // While loading there is nothing to lose, so the pop is free. leave() sets m_leaving first for
    // this test, or its own pop would be refused and the question asked again.
    m_scope->setCanPop([this] { return m_leaving || !m_ctrl || m_ctrl->loading() || !m_ctrl->isDirty(); });
    connect(m_scope, &PopScope::popInvoked, this, [this](bool didPop) {
        // Runs after the pop attempt. A refused one on a form that is still dirty turns into
        // back(), which asks and then leaves.
        if (!didPop && m_ctrl && !m_ctrl->loading() && m_ctrl->isDirty())
            fireAndForget(back(), "profile edit back");
    });

    // Connected before load() starts, so that no change signalled by the load is missed.
    connect(m_ctrl, &ProfileEditController::changed, this, &ProfileEditScreen::onUpdate);
    fireAndForget(load(), "profile edit load");
}

ProfileEditScreen::~ProfileEditScreen()
{
    if (m_ctrl)
        m_ctrl->dispose();
    // The fields wait without a parent until the form is built: a screen closed while it
    // still loads owns them itself.
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_bio), static_cast<QWidget *>(m_bioCounter)}) {
        if (field && !field->parent())
            delete field;
    }
}

// The single rule for saving: loaded, no save running, and something changed. The bar draws its
// button from it, and the button callbacks and save() ask it again.
bool ProfileEditScreen::savable() const
{
    return m_ctrl && !m_ctrl->loading() && !m_ctrl->saving() && m_ctrl->isDirty();
}

// A blank field or the saved name with spaces around it does not count: " Ana " equals "Ana" after
// trimming. While the name is locked nameTrailing() disables the field, so a locked name is not
// sent either.
bool ProfileEditScreen::nameTyped() const
{
    const QString typed = m_name->text().trimmed();
    return m_ctrl && m_name->isEnabled() && !typed.isEmpty() && typed != m_ctrl->name();
}

// Judged by the text in the field, not the saved bio, so the preview makes or drops room for the
// bio as the user types.
bool ProfileEditScreen::showsBio() const
{
    return EditLivePreview::showsBio(m_ctrl, m_bio->toPlainText());
}

int ProfileEditScreen::previewHeight() const
{
    return m_ctrl ? EditLivePreview::heightFor(m_ctrl, showsBio()) : EditLivePreview::kBase;
}

// Fills the fields once the controller has its data. A failed load passes through here as well,
// and onUpdate() shows the message if the controller has one.
QCoro::Task<> ProfileEditScreen::load()
{
    QPointer<ProfileEditScreen> self(this);
    co_await m_ctrl->load();
    if (!self || !m_ctrl)
        co_return;
    // Without the blockers each of the two calls below would run onTyped() with one field filled
    // and the other still empty. They hold to the end of the method, so the closing onUpdate()
    // does the refresh once, with both texts in place.
    const QSignalBlocker nameBlock(m_name);
    const QSignalBlocker bioBlock(m_bio);
    m_name->setText(m_ctrl->name());
    m_bio->setPlainText(m_ctrl->bio());
    m_ctrl->setBioText(m_ctrl->bio());
    onUpdate();
}

// Passes the bio to the controller first, because rebuildBar() asks it whether the form is dirty.
// Only the avatar card is rebuilt besides the bar and the preview; the other cards do not depend
// on typed text, and remaking them at each key would be waste.
void ProfileEditScreen::onTyped()
{
    if (!m_ctrl)
        return;
    m_ctrl->setBioText(m_bio->toPlainText());
    m_bioCounter->setText(QStringLiteral("%1/%2").arg(m_bio->toPlainText().size()).arg(kBioMaxLength));
    rebuildBar();
    refreshPreview();
    // The avatar entry shows the typed name.
    for (auto &[host, build] : m_dynamic)
        if (host->objectName() == QLatin1String("AvatarCard"))
            host->setChild(build());
}

// Answers each change signal of the controller. The first call after loading builds the cards;
// refreshCards() must follow, because arrange() leaves the slots empty.
void ProfileEditScreen::onUpdate()
{
    if (!m_ctrl)
        return;
    rebuildBar();
    if (!m_ctrl->loading()) {
        if (!m_built)
            arrange();
        refreshCards();
        refreshPreview();
    }
    // During save() and after leave() the messages stay in the controller, and save() itself
    // decides what to show.
    if (m_leaving)
        return;
    if (const auto ok = m_ctrl->successMessage()) {
        AppMessage::success(this, *ok);
        // Cleared once shown, or the next change signal would show the same message again.
        m_ctrl->clearMessages();
    } else if (const auto error = m_ctrl->errorMessage()) {
        AppMessage::error(this, *error);
        m_ctrl->clearMessages();
    }
}

// Replaces the whole app bar, but only when one of its three inputs has changed. onTyped() calls
// this at each key, and the comparison keeps the same bar while the answer stays the same.
void ProfileEditScreen::rebuildBar()
{
    const bool loading = !m_ctrl || m_ctrl->loading();
    const bool saving = m_ctrl && m_ctrl->saving();
    const bool canSave = savable();
    // The three flags in order: "001" is loaded, idle and dirty; "010" is saving, where canSave is
    // false by definition.
    const QString key = QStringLiteral("%1%2%3").arg(int(loading)).arg(int(saving)).arg(int(canSave));
    if (m_bar && key == m_barKey)
        return;
    m_barKey = key;
    QPointer<ProfileEditScreen> self(this);
    CustomAppBarOptions o;
    o.title = QStringLiteral("Editar Perfil");
    o.featureIcon = kFeatureGlyph;
    o.onBack = [self] {
        if (self)
            fireAndForget(self->back(), "profile edit back");
    };
    o.onDesktopBack = o.onBack;
    if (!loading) {
        if (saving) {
            o.actions << new ui::BusyRing(20, ui::BusyRingStyle{.color = kEditPurple});
        } else {
            auto *check = new AppBarIconButton(0xE06C, canSave ? QStringLiteral("Salvar") : QStringLiteral("Nada para salvar"));
            check->setIcon(20, canSave ? kEditGold : kEditGrey);
            check->setEnabled(canSave);
            check->setCursor(canSave ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // Asked again at the press, since the state may have changed after this bar was built.
            check->onPressed = [self] {
                if (self && self->savable())
                    fireAndForget(self->save(), "profile edit save");
            };
            o.actions << check;
        }
        o.desktopActions << DesktopAppBarAction{.icon = kSaveGlyph, .label = QStringLiteral("Salvar"), .callback = [self] {
                                                    if (self && self->savable())
                                                        fireAndForget(self->save(), "profile edit save");
                                                },
                                                .busy = saving};
    }
    auto *bar = new CustomAppBar(o);
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_bar) {
        // replaceWidget() returns the old layout item, which the caller then owns; the bar itself
        // is not deleted by it. It goes by deleteLater() because a press on its own save button
        // can lead here.
        delete column->replaceWidget(m_bar, bar);
        m_bar->hide();
        m_bar->deleteLater();
    } else {
        column->insertWidget(0, bar);
    }
    m_bar = bar;
}

// Wraps content in a titled card and notes the title in m_cardTitles, in the order the cards are
// made. An empty subtitle gets no label, so no blank line is left.
QWidget *ProfileEditScreen::card(const QString &title, const QString &subtitle, QWidget *content)
{
    m_cardTitles << title;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapTight);
    column->addWidget(editScreenLabel(title, ProfileType::title(17)));
    if (!subtitle.isEmpty())
        column->addWidget(editScreenLabel(subtitle, ProfileType::caption()));
    column->addSpacing(ui::space::GapSmall);
    column->addWidget(content);
    auto *c = new ProfileCard(box);
    c->setObjectName(QStringLiteral("EditCard"));
    c->setAccessibleName(title);
    return c;
}

QWidget *ProfileEditScreen::avatarEntry()
{
    const QColor accent = AppTheme::resolveAccent(m_ctrl->accentColor().value_or(QString()));
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::space::Gap);
    AvatarFrameRingParams p;
    p.userId = m_ctrl->userId();
    // A blank field falls back to the saved name, so the avatar does not lose its name while the
    // user clears and retypes it.
    p.name = m_name->text().trimmed().isEmpty() ? m_ctrl->name() : m_name->text().trimmed();
    p.avatarConfig = m_ctrl->avatarConfig();
    p.xp = m_ctrl->xp();
    p.level = m_ctrl->level();
    p.size = kAvatarEntrySize;
    p.accent = accent;
    p.frame = m_ctrl->frame();
    p.tone = m_ctrl->frameTone();
    h->addWidget(new AvatarFrameRing(p));
    auto *texts = new QVBoxLayout;
    texts->addWidget(editScreenLabel(QStringLiteral("Monte o seu avatar"), ProfileType::title(15)));
    texts->addWidget(editScreenLabel(QStringLiteral("Estilo, rosto, cabelo, cores e fundo"), ProfileType::caption()));
    h->addLayout(texts, 1);
    auto *pill = editTextButton(QStringLiteral("Editar"), kEditPencilGlyph, accent);
    // The pill only looks like a button: clicks pass through it to the surface around it, so the
    // whole entry acts as one target.
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(pill);
    QPointer<ProfileEditScreen> self(this);
    auto *entry = new ProfileSurface(row, QMargins(12, 12, 12, 12), accent, [self] {
        if (self)
            fireAndForget(self->openAvatarEditor(), "profile edit avatar");
    });
    entry->setObjectName(QStringLiteral("AvatarEntry"));
    entry->setAccessibleName(QStringLiteral("Monte o seu avatar"));
    return entry;
}

// What follows the name field on its row: "Alterar" while the name may change, else the
// lock-clock with the hours still to wait.
QWidget *ProfileEditScreen::nameTrailing()
{
    // Building this widget also locks or frees the name field, which is how a rename or its
    // waiting time reaches the field on each refresh.
    const bool canChange = m_ctrl->canChangeName();
    m_name->setEnabled(canChange);
    QPointer<ProfileEditScreen> self(this);
    if (canChange) {
        auto *change = editTextButton(QStringLiteral("Alterar"), 0, kEditGold);
        // Renames at once, apart from save(). The text is read at the click, and the answer comes
        // back as a controller message through onUpdate().
        connect(change, &QToolButton::clicked, this, [self] {
            if (self && self->m_ctrl)
                fireAndForget(editScreenRename(self->m_ctrl->changeName(self->m_name->text())), "profile edit rename");
        });
        return change;
    }
    auto *wait = new ui::IconGlyphView({kEditLockClockGlyph, 16, ui::color::TextMuted});
    wait->setFixedSize(16, 16);
    wait->setObjectName(QStringLiteral("NameLock"));
    wait->setToolTip(QStringLiteral("Aguarde %1h").arg(m_ctrl->hoursUntilNameChange()));
    return wait;
}

// Under the name row, while the name cannot change: the way back to the previous one.
QWidget *ProfileEditScreen::identityExtras()
{
    // The box is returned even when there is nothing to offer, because the slot needs a child to
    // show.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    QPointer<ProfileEditScreen> self(this);
    if (!m_ctrl->canChangeName() && m_ctrl->canRevertName()) {
        const QString previous = m_ctrl->settings() ? m_ctrl->settings()->previousName.value_or(QString()) : QString();
        auto *revert = editTextButton(QStringLiteral("Voltar para \"") + previous + QLatin1Char('"'), kEditUndoGlyph,
                                      ui::color::TextBody);
        connect(revert, &QToolButton::clicked, this, [self] {
            if (self && self->m_ctrl)
                fireAndForget(editScreenRename(self->m_ctrl->revertName()), "profile edit revert name");
        });
        column->addWidget(revert, 0, Qt::AlignLeft);
    }
    return box;
}

// Places the lasting fields in the card, which gives them their parent and ends the destructor's
// duty for them. The two slots only register their builders here; refreshCards() fills them.
QWidget *ProfileEditScreen::identityCard()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(editSectionLabel(QStringLiteral("Nome")));
    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(ui::space::GapSmall);
    nameRow->addWidget(m_name, 1);
    auto *trailing = new EditSlot;
    trailing->setObjectName(QStringLiteral("NameTrailing"));
    m_dynamic << std::pair{trailing, std::function<QWidget *()>([this] { return nameTrailing(); })};
    nameRow->addWidget(trailing, 0, Qt::AlignVCenter);
    column->addLayout(nameRow);
    m_identityExtras = new EditSlot;
    m_identityExtras->setObjectName(QStringLiteral("IdentityExtras"));
    m_dynamic << std::pair{m_identityExtras, std::function<QWidget *()>([this] { return identityExtras(); })};
    column->addWidget(m_identityExtras);
    // The layout adds its own spacing once across the spacer, so the distance to the "Bio" label
    // comes to 20 px.
    column->addSpacing(20 - ui::space::GapSmall);
    column->addWidget(editSectionLabel(QStringLiteral("Bio")));
    column->addWidget(m_bio);
    column->addWidget(m_bioCounter);
    return box;
}

// Builds both arrangements once, after the first load, and lets resizeEvent() choose between them.
// The single preview widget is made without a place; it moves between the column and the header as
// the width changes.
void ProfileEditScreen::arrange()
{
    m_built = true;
    m_loadingView->hide();
    ProfileEditController *c = m_ctrl;
    m_preview = new EditLivePreview(c, m_name->text(), m_bio->toPlainText());

    // Desktop: the preview in its own scrolling column.
    m_previewScroll = editScroll();
    auto *previewBox = new QWidget;
    m_previewColumn = new QVBoxLayout(previewBox);
    m_previewColumn->addStretch(1);
    m_previewScroll->setWidget(previewBox);

    m_cardsScroll = editScroll();
    auto *holder = new QWidget;
    auto *align = new QHBoxLayout(holder);
    align->setContentsMargins(0, 0, 0, 0);
    auto *cardsBox = new QWidget;
    cardsBox->setMaximumWidth(kCardsMaxWidth);
    m_cards = new QVBoxLayout(cardsBox);
    // The column takes the width up to its cap, the rest stays empty on the right.
    align->addWidget(cardsBox, 100);
    align->addStretch(1);
    m_cardsScroll->setWidget(holder);
    // Phone: the pinned header over the top of the cards, which start below its expanded height.
    m_headerGap = new QWidget;
    m_headerGap->setObjectName(QStringLiteral("PreviewHeaderGap"));
    m_cards->addWidget(m_headerGap);
    // The header is a child of the viewport and outside any layout, so it stays put while the
    // cards scroll beneath it. Its size therefore has to be set by hand, in eventFilter() and
    // refreshPreview().
    m_header = new EditPreviewHeaderDelegate(c, m_name->text(), m_bio->toPlainText(), nullptr, previewHeight(),
                                             m_cardsScroll->viewport());
    m_cardsScroll->viewport()->installEventFilter(this);
    connect(m_cardsScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProfileEditScreen::followScroll);

    // A card rebuilt on every refresh: the host slot stays in the card and the builder is kept in
    // m_dynamic. This suits sections that read the controller only when they are made.
    const auto dynamic = [this](const QString &title, const QString &subtitle, const char *name,
                                std::function<QWidget *()> build) {
        auto *host = new EditSlot;
        host->setObjectName(QString::fromLatin1(name));
        m_dynamic << std::pair{host, std::move(build)};
        return card(title, subtitle, host);
    };
    // A card whose content follows the controller by itself.
    const auto lasting = [this](const QString &title, const QString &subtitle, QWidget *content) {
        return card(title, subtitle, content);
    };
    m_cards->addWidget(dynamic(QStringLiteral("Avatar"), QStringLiteral("O rosto que aparece no seu perfil e no ranking"),
                               "AvatarCard", [this] { return avatarEntry(); }));
    m_cards->addWidget(card(QStringLiteral("Identidade"), QString(), identityCard()));
    // The picker's callback holds a guarded pointer, so a late choice does nothing once the
    // controller is gone.
    QPointer<ProfileEditController> ctrl = c;
    m_coverPicker = new CoverPicker(c->coverTheme(), AppTheme::resolveAccent(c->accentColor().value_or(QString())),
                                    [ctrl](const QString &key) {
                                        if (ctrl)
                                            ctrl->setCoverTheme(key);
                                    });
    m_cards->addWidget(lasting(QStringLiteral("Capa"), QStringLiteral("O fundo pintado no topo do seu perfil"),
                               m_coverPicker));
    m_cards->addWidget(lasting(QStringLiteral("Vitrine e título"),
                               QStringLiteral("Os emblemas que ficam na frente e o apelido embaixo do nome"),
                               new EditShowcaseSection(c)));
    m_cards->addWidget(lasting(QStringLiteral("Moldura do avatar"), QString(), new EditFrameSection(c)));
    m_cards->addWidget(lasting(QStringLiteral("Olimpíadas"),
                               QStringLiteral("O que você carrega no peito, o que ganhou e o que quer ganhar"),
                               new EditOlympicsSection(c)));
    m_cards->addWidget(dynamic(QStringLiteral("Estilo do Nome"), QStringLiteral("Como seu nome aparece em rankings e no perfil"),
                               "NameStyleCard", [c] { return new NameStyleSection(c); }));
    m_cards->addWidget(lasting(QStringLiteral("Cor de destaque"), QStringLiteral("Define o gradiente e os realces do seu perfil"),
                               new AccentColorPicker(c)));
    m_cards->addWidget(dynamic(QStringLiteral("Visibilidade"), QStringLiteral("O que quem visita o seu perfil pode ver"),
                               "VisibilityCard", [c] { return new VisibilitySection(c); }));
    m_cards->addStretch(1);
    m_arrangement->addWidget(m_previewScroll);
    m_arrangement->addWidget(m_cardsScroll, 1);
    // m_desktop is set to the opposite of the real layout, so the comparison in resizeEvent() sees
    // a change. On a wide window it becomes false, and the wide branch then runs.
    m_desktop = !(width() >= kDesktopFrom); // forces the first placement below
    resizeEvent(nullptr);
}

// Keeps the header as wide as the viewport, which can change without a resize of the page, for
// instance when a scroll bar appears.
bool ProfileEditScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_cardsScroll && watched == m_cardsScroll->viewport() && event->type() == QEvent::Resize && m_header)
        m_header->setGeometry(0, 0, m_cardsScroll->viewport()->width(), m_header->currentHeight());
    return QWidget::eventFilter(watched, event);
}

// Hands the scroll offset to the header, which shrinks by it. In the wide arrangement the header
// is hidden and has no preview, so the offset is ignored.
void ProfileEditScreen::followScroll()
{
    if (!m_header || m_desktop)
        return;
    m_header->setShrink(m_cardsScroll->verticalScrollBar()->value());
}

// Sets gaps and margins on each resize, but moves the preview only when the width crosses
// kDesktopFrom. arrange() calls it without an event for the first placement.
void ProfileEditScreen::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (!m_built)
        return;
    const bool desktop = width() >= kDesktopFrom;
    const Responsive r(this);
    const int gap = int(r.space(desktop ? kDesktopCardGap : kPhoneCardGap));
    m_cards->setSpacing(gap);
    if (desktop) {
        m_cards->setContentsMargins(gap, gap, gap, int(r.space(kBottomInset)));
        m_previewColumn->setContentsMargins(gap, gap, 0, gap);
        m_previewScroll->setFixedWidth(kPreviewColumn);
    } else {
        const int inset = int(r.space(kPhoneCardGap));
        // The gap above the first card is the header's expanded height, then the inset.
        m_cards->setContentsMargins(inset, 0, inset, int(r.space(kBottomInset)));
    }
    if (desktop != m_desktop) {
        m_desktop = desktop;
        m_arrangement->setDirection(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        if (desktop) {
            // The header gives up the preview before the column takes it, so that two owners never
            // hold it. Index 0 puts it above the stretch, which keeps it at the top.
            m_header->takePreview();
            m_previewColumn->insertWidget(0, m_preview);
            m_preview->show();
            m_header->hide();
            m_headerGap->hide();
            m_previewScroll->show();
        } else {
            // The same move the other way. raise() is needed because the cards share the viewport
            // with the header and would otherwise cover it.
            m_previewColumn->removeWidget(m_preview);
            m_header->setPreview(m_preview);
            m_header->show();
            m_header->raise();
            m_headerGap->show();
            m_previewScroll->hide();
        }
        // Comes after m_desktop and the card spacing are set, since refreshPreview() reads both.
        refreshPreview();
    }
}

// Rebuilds the content of each registered slot from the controller. The cover picker lasts, so it
// is told the current cover and accent instead. The bio counter is set here too, because load()
// fills the field with its signals blocked.
void ProfileEditScreen::refreshCards()
{
    for (auto &[host, build] : m_dynamic)
        host->setChild(build());
    if (m_coverPicker)
        m_coverPicker->setCurrent(m_ctrl->coverTheme(), AppTheme::resolveAccent(m_ctrl->accentColor().value_or(QString())));
    m_bioCounter->setText(QStringLiteral("%1/%2").arg(m_bio->toPlainText().size()).arg(kBioMaxLength));
}

// Gives the preview the typed texts and the height they need. Before arrange() there is no
// preview, so early calls return at once.
void ProfileEditScreen::refreshPreview()
{
    if (!m_preview || !m_ctrl)
        return;
    const int height = previewHeight();
    if (m_desktop) {
        m_preview->setTexts(m_name->text(), m_bio->toPlainText());
        m_preview->setMinimumHeight(height);
        return;
    }
    // The minimum set for the wide arrangement is lifted, or the preview could not become smaller
    // as the header shrinks.
    m_preview->setMinimumHeight(0);
    m_header->setTexts(m_name->text(), m_bio->toPlainText());
    m_header->setExpandedHeight(height);
    // Example: a height of 300, an inset of 16 and a spacing of 16 give a gap of 300, and the
    // first card starts at 300 + 16 = 316. The lower bound of 0 keeps a larger spacing from
    // producing a negative height.
    const int inset = int(Responsive(this).space(kPhoneCardGap));
    // The cards' spacing follows the gap, so the gap widget takes the inset off its height.
    m_headerGap->setFixedHeight(std::max(0, height + inset - m_cards->spacing()));
    // Follows the new expanded height, from which currentHeight() is taken; followScroll() then
    // applies the present scroll offset again.
    m_header->setGeometry(0, 0, m_cardsScroll->viewport()->width(), m_header->currentHeight());
    followScroll();
}

// Sets the flag before the pop, since the scope asks its canPop rule during it. With nothing to
// pop to, the page goes to "/hoje".
void ProfileEditScreen::leave()
{
    m_leaving = true;
    popOrGo(this, QStringLiteral("/hoje"));
}

// Answers true at once when there is nothing to lose, so back() needs no test of its own.
// Otherwise it waits for the dialog.
QCoro::Task<bool> ProfileEditScreen::confirmDiscard()
{
    if (!m_ctrl || m_ctrl->loading() || !m_ctrl->isDirty())
        co_return true;
    CustomDialogOptions o;
    o.subtitle = QStringLiteral("Você mexeu no perfil e ainda não salvou. Se sair agora, volta tudo como estava.");
    o.iconColor = QColor(0xFFFFA726);
    o.secondaryAction = DialogAction{.label = QStringLiteral("Descartar"), .callback = DialogAction::returning(true),
                                     .destructive = true};
    // Named before the co_await: GCC 12 destroys a temporary of the awaited call twice.
    DialogAction keepEditing{.label = QStringLiteral("Continuar editando"), .callback = DialogAction::returning(false)};
    QCoro::Task<std::optional<bool>> shown =
        CustomDialog::show<bool>(this, kEditDiscardGlyph, std::move(keepEditing), QStringLiteral("Descartar alterações?"), std::move(o));
    const std::optional<bool> answer = co_await std::move(shown);
    // A dialog closed without a choice gives no value and counts as "keep editing", so edits are
    // dropped only on an explicit answer.
    co_return answer.value_or(false);
}

// The shared way out for the bar's back button and for a refused system back.
QCoro::Task<> ProfileEditScreen::back()
{
    QPointer<ProfileEditScreen> self(this);
    const bool yes = co_await confirmDiscard();
    if (!self || !yes)
        co_return;
    leave();
}

// Saves in two steps, a typed name and then everything else, and leaves only when both succeed. A
// failure keeps the page open with its fields as typed and shows the controller's error.
QCoro::Task<> ProfileEditScreen::save()
{
    if (!savable())
        co_return;
    QPointer<ProfileEditScreen> self(this);
    // Set during the requests so that onUpdate() shows none of the messages in between; a rename
    // would otherwise announce itself before the rest is saved.
    m_leaving = true;
    m_ctrl->setBioText(m_bio->toPlainText());
    bool saved = true;
    if (nameTyped()) {
        // The name goes first: a refused name (its waiting time, its length) stops the save
        // with the field as typed and the reason, and nothing is called saved.
        const QString typed = m_name->text();
        saved = co_await m_ctrl->changeName(typed);
        if (!self || !m_ctrl)
            co_return;
    }
    // Skipped after a refused name. With no new name typed, saved is still true and this is the
    // only request.
    if (saved) {
        saved = co_await m_ctrl->saveAll();
        if (!self || !m_ctrl)
            co_return;
    }
    if (saved) {
        // Drops the messages held back during the save, so the single toast below stands for both
        // steps.
        m_ctrl->clearMessages();
        // The toast outlives this page: it is told to the window that stays.
        QWidget *window = this->window();
        leave();
        AppMessage::success(window, kSaved);
        co_return;
    }
    // The page stays, so later messages and the unsaved-changes question must work again.
    m_leaving = false;
    rebuildBar();
    if (const auto error = m_ctrl->errorMessage()) {
        AppMessage::error(this, *error);
        m_ctrl->clearMessages();
    }
}

// Opens the avatar editor as its own route and waits for it to close. Only a result of true is
// acted on; going back without one changes nothing here.
QCoro::Task<> ProfileEditScreen::openAvatarEditor()
{
    Router *router = Router::of(this);
    if (!router || !m_ctrl)
        co_return;
    QPointer<ProfileEditScreen> self(this);
    const QString location = QStringLiteral("/profile/") + m_ctrl->username() + QStringLiteral("/avatar");
    const QVariant result = co_await router->push(location);
    if (!self || !m_ctrl || result.toBool() != true)
        co_return;
    // The avatar is read again first, so this page shows the new one; then the ranking cache is
    // dropped, so rankings are not served with the old picture.
    co_await m_ctrl->reloadAvatar();
    if (!self)
        co_return;
    co_await RankingService::clearCache();
}

} // namespace kelvra

#include "moc_profile_edit_screen.cpp"
