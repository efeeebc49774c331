#pragma once
// The loading placeholder of a profile page, shaped like the page that replaces it:
//
//   ┌ pad 16·s ────────────────────────────────────────┐  s = responsive scale
//   │ [ hero                      320 (wide: 220) ]    │
//   │ 16·s                                              │
//   │ [ strip                                96 ]      │
//   │ 24·s                                              │
//   │ [ heading 160×20 ]                               │
//   │ 12·s                                              │
//   │ [ 168 ] 12 [ 168 ] (12 [ 168 ] when wide)        │
//   │ 24·s                                              │
//   │ [ heading 140×20 ]                               │
//   │ 12·s                                              │
//   │ [ board                               180 ]      │
//   └──────────────────────────────────────────────────┘
// Block sizes and the gaps inside the row do not scale. The caller decides "wide".

#include <QList>
#include <QWidget>

namespace kelvra {

class SkeletonBox;

class ProfileSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit ProfileSkeleton(bool wide, QWidget *parent = nullptr);

    [[nodiscard]] bool isWide() const { return m_wide; }
    // The blocks from top to bottom, the row's left to right.
    [[nodiscard]] const QList<SkeletonBox *> &blocks() const { return m_blocks; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int rowCount() const { return m_wide ? 3 : 2; }
    // Lays the blocks out at the width; answers the height used.
    int layoutBlocks(int width, bool apply) const;

    bool m_wide;
    QList<SkeletonBox *> m_blocks;
};

} // namespace kelvra
