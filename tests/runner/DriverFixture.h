#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/runner/DriverProcess.h"

/// A fresh folder per test for the driver's store, removed afterwards, and
/// the arguments of a headless run on an empty scene with that store and a
/// fixed clock.
class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bubble-driver-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::vector<std::string> args() const {
        return {"--headless", "--scene", "empty", "--store", (dir_ / "store.db").string(),
                "--clock", "2019-03-10T10:00:00"};
    }

    std::filesystem::path dir_;
};
