#pragma once

#include "ClientTestSupport.h"
#include "gfx/ImageManager.h"

#include <filesystem>
#include <memory>

namespace quarn::test {

// The shipped pictures reachable from a test's game folder, whose sizes decide where widgets
// stand; dropped from the shared image cache again afterwards, because the tests after expect
// none of them there.
class ShippedImages {
public:
    explicit ShippedImages(const std::filesystem::path& gameFolder) {
        std::filesystem::create_directory_symlink(images(), gameFolder / "images");
    }
    ~ShippedImages() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(images())) {
            if (entry.is_regular_file()) {
                ImageManager::unloadManagedImage(
                    "images/" + std::filesystem::relative(entry.path(), images()).string());
            }
        }
    }
    ShippedImages(const ShippedImages&) = delete;
    ShippedImages& operator=(const ShippedImages&) = delete;

private:
    static std::filesystem::path images() {
        return std::filesystem::path(QUARN_CLIENT_DIR) / "images";
    }
};

// A client test whose game folder reaches the shipped pictures.
class ShippedImagesTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        images_ = std::make_unique<ShippedImages>(dir.path());
    }
    void TearDown() override {
        images_.reset();
        ClientTest::TearDown();
    }

private:
    std::unique_ptr<ShippedImages> images_;
};

} // namespace quarn::test
