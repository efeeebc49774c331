#pragma once
// The contract of every cover painter: an immutable value holding one spec, built fresh for
// each frame by its class's static build(); sketch() lays out the whole drawing for a size
// (geometry only, read by tests), paint() draws that sketch, and shouldRepaint() compares
// the specs exactly.

#include "core/widgets/profile_cover/cover_sketch.h"
#include "core/widgets/profile_cover/profile_cover_spec.h"

#include <memory>

class QPainter;

namespace kelvra {

class ProfileCoverPainter {
public:
    explicit ProfileCoverPainter(const ProfileCoverSpec &spec) : m_spec(spec) {}
    virtual ~ProfileCoverPainter() = default;
    ProfileCoverPainter(const ProfileCoverPainter &) = delete;
    ProfileCoverPainter &operator=(const ProfileCoverPainter &) = delete;

    [[nodiscard]] const ProfileCoverSpec &spec() const { return m_spec; }
    // Accent (colour equality), progress or falloff centre differ (exact comparisons).
    [[nodiscard]] bool shouldRepaint(const ProfileCoverPainter &previous) const;

    [[nodiscard]] CoverSketch sketch(QSizeF size) const;
    void paint(QPainter &painter, QSizeF size) const;

protected:
    virtual void draw(CoverSketch &out, QSizeF size) const = 0;
    // The falloff at the horizontal fraction x.
    [[nodiscard]] double fall(double x) const { return m_spec.falloff(x); }
    [[nodiscard]] double clampedProgress() const;

private:
    ProfileCoverSpec m_spec;
};

using ProfileCoverBuilder = std::unique_ptr<ProfileCoverPainter> (*)(const ProfileCoverSpec &);

// Declares a painter class: its static build and its draw.
#define KELVRA_COVER_PAINTER(Name)                                                                                     \
    class Name final : public ProfileCoverPainter {                                                                    \
    public:                                                                                                            \
        using ProfileCoverPainter::ProfileCoverPainter;                                                                \
        [[nodiscard]] static std::unique_ptr<ProfileCoverPainter> build(const ProfileCoverSpec &spec)                 \
        {                                                                                                              \
            return std::make_unique<Name>(spec);                                                                       \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        void draw(CoverSketch &out, QSizeF size) const override;                                                       \
    }

} // namespace kelvra
