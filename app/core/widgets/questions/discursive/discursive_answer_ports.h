#pragma once
// What the discursive answer panel reaches outside itself: the grading, the image picker
// and the answer-completed hook. The application's ports go to the real services; a test
// puts its own in place for one scope.

#include "core/services/picked_compressed_image.h"
#include "core/models/discursive_answer_result.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

struct DiscursiveAnswerPorts {
    // Raises DiscursiveAnswerException for the reasons the student is told.
    std::function<QCoro::Task<DiscursiveAnswerResult>(QString questionId, std::optional<QString> answer,
                                                      QList<PickedCompressedImage> images)>
        analyze;
    // Up to max images; raises on a failed pick.
    std::function<QCoro::Task<QList<PickedCompressedImage>>(int max)> pickImages;
    // Started after a grading, never awaited.
    std::function<void(QPointer<QWidget> context)> answerCompleted;

    [[nodiscard]] static DiscursiveAnswerPorts application();
    // The ports panels are built with: the application's unless a scope replaced them.
    [[nodiscard]] static const DiscursiveAnswerPorts &current();
};

// Replaces the ports new panels take while it lives.
class ScopedDiscursiveAnswerPorts {
public:
    explicit ScopedDiscursiveAnswerPorts(DiscursiveAnswerPorts ports);
    ~ScopedDiscursiveAnswerPorts();
    ScopedDiscursiveAnswerPorts(const ScopedDiscursiveAnswerPorts &) = delete;
    ScopedDiscursiveAnswerPorts &operator=(const ScopedDiscursiveAnswerPorts &) = delete;

private:
    std::optional<DiscursiveAnswerPorts> m_previous;
};

} // namespace kelvra
