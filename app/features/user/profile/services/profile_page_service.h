#pragma once
// The data service of the profile pages. This form holds what the rest of the application
// already calls: the process-wide instance and the cache clear run at sign-out and from the
// debug panel; the profile reads, writes and their memory come with the pages.

namespace kelvra {

class ProfilePageService {
public:
    // Settings-store keys of the stored profile page copies begin with this.
    static constexpr char kDiskCopyPrefix[] = "profile_cache_";

    static ProfilePageService &instance();

    // Drops what is held for the signed-in student and other users, and removes the stored
    // page copies.
    void clearCache();

private:
    ProfilePageService() = default;
};

} // namespace kelvra
