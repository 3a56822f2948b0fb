// Names each case of a parameterised test after its `what` text, every character
// GoogleTest does not take in a name made '_':
//   INSTANTIATE_TEST_SUITE_P(Changes, RelayoutTest, ::testing::Values(...), testing_support::NamedByWhat());
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

struct NamedByWhat {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

}  // namespace testing_support
