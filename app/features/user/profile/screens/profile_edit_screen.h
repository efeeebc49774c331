#pragma once
// Where the signed-in student edits their own public profile ("/profile/<user>/edit",
// whatever username the path names): the avatar (through the avatar editor), the name
// (changed at once, once a day, with a way back), the bio, cover, emblems and title, frame,
// olympiads, name style, accent and what visitors see. A preview follows every edit;
// everything but the name and the avatar is saved together by "Salvar". Leaving with
// unsaved edits asks first, on every back path.
//
// Phone (< 700):                       Desktop (≥ 700):
//   [ app bar · ✓ ]                      [ app bar · ✓ (feature bar "Salvar" from 1024) ]
//   [ pinned preview header ]            [ preview 340 ][ cards ≤ 760, 20 apart ]
//   [ cards, 16 apart, scrolling under ]
//
// On phones the preview header lies over the top of the cards' scroll area; the cards start
// below its expanded height, and it shrinks with the scroll offset down to its compact bar.
// The expanded height follows the preview's content (EditLivePreview::heightFor).

#include "features/user/profile/controllers/profile_edit_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CoverPicker;
class CustomAppBar;
class EditLivePreview;
class EditPreviewHeaderDelegate;
class PopScope;
class EditSlot;

class ProfileEditScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 700;
    static constexpr int kFeatureBarFrom = 1024;
    static constexpr int kPreviewColumn = 340;
    static constexpr int kCardsMaxWidth = 760;
    static constexpr char32_t kSaveGlyph = 0xE06C;
    static constexpr char32_t kFeatureGlyph = 0xE1F9;
    static inline const QString kSaved = QStringLiteral("Perfil salvo");

    explicit ProfileEditScreen(QString username, QWidget *parent = nullptr);
    ~ProfileEditScreen() override;

    [[nodiscard]] ProfileEditController *controller() const { return m_ctrl; }
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QPlainTextEdit *bioField() const { return m_bio; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    [[nodiscard]] bool isDesktopArrangement() const { return m_desktop; }
    [[nodiscard]] bool isLeaving() const { return m_leaving; }
    [[nodiscard]] bool savable() const;
    // A new name typed in the field and not sent with "Alterar": "Salvar" sends it first.
    [[nodiscard]] bool nameTyped() const;
    // The card titles in order.
    [[nodiscard]] QStringList cardTitles() const { return m_cardTitles; }
    [[nodiscard]] EditLivePreview *preview() const { return m_preview; }
    [[nodiscard]] EditPreviewHeaderDelegate *previewHeader() const { return m_header; }
    [[nodiscard]] QScrollArea *cardsScroll() const { return m_cardsScroll; }
    [[nodiscard]] CoverPicker *coverPicker() const { return m_coverPicker; }
    // The preview's expanded height for the edited values and the bio field's text.
    [[nodiscard]] int previewHeight() const;

    QCoro::Task<> save();
    // The discard question: yes without a dialog when loading or clean.
    QCoro::Task<bool> confirmDiscard();
    QCoro::Task<> back();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> openAvatarEditor();
    void onUpdate();
    void onTyped();
    void rebuildBar();
    void refreshCards();
    void refreshPreview();
    void followScroll();
    void arrange();
    void leave();
    [[nodiscard]] QWidget *card(const QString &title, const QString &subtitle, QWidget *content);
    [[nodiscard]] QWidget *identityCard();
    [[nodiscard]] QWidget *nameTrailing();
    [[nodiscard]] QWidget *identityExtras();
    [[nodiscard]] QWidget *avatarEntry();
    [[nodiscard]] bool showsBio() const;

    QPointer<ProfileEditController> m_ctrl;
    PopScope *m_scope = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_bio = nullptr;
    QLabel *m_bioCounter = nullptr;
    CustomAppBar *m_bar = nullptr;
    QString m_barKey;
    QWidget *m_body = nullptr;
    QBoxLayout *m_arrangement = nullptr;
    QWidget *m_loadingView = nullptr;
    QScrollArea *m_previewScroll = nullptr;
    QVBoxLayout *m_previewColumn = nullptr;
    EditLivePreview *m_preview = nullptr;
    EditPreviewHeaderDelegate *m_header = nullptr;
    QWidget *m_headerGap = nullptr;
    CoverPicker *m_coverPicker = nullptr;
    QScrollArea *m_cardsScroll = nullptr;
    QVBoxLayout *m_cards = nullptr;
    // The cards whose content follows the controller, with their builders.
    QList<std::pair<EditSlot *, std::function<QWidget *()>>> m_dynamic;
    EditSlot *m_identityExtras = nullptr;
    QStringList m_cardTitles;
    bool m_desktop = false;
    bool m_leaving = false;
    bool m_built = false;
};

} // namespace kelvra
