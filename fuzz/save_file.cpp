// The player record's save file, GD/RV.dat: any bytes, through the decoder the game loads
// it with, and its last login through the calendar's reader. A decode never reads past the
// bytes given, a record it accepts is written and read back the same, and so is a last
// login the calendar takes.
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "game/data/nrbf_codec.hpp"
#include "game/meta/daily_manager.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

// "24.12.2026 10:00:00", or whatever else the record holds.
void ReadLastLogin(const std::string& text) {
    if (const auto moment = DailyManager::ParseLogin(text))
        fuzz::Expect(DailyManager::FormatLogin(*moment) == text, "a last login taken is written back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodeResult decoded = DecodeGameData({data, size});
    fuzz::Expect(decoded.data.has_value() == decoded.error.empty(), "a decode gives a record or a fault, never both");
    if (!decoded.data) return 0;
    fuzz::Expect(decoded.ignoredBytes < size, "the bytes left unread are after a whole record");
    const std::vector<std::uint8_t> written = EncodeGameData(*decoded.data);
    const DecodeResult again = DecodeGameData(written);
    fuzz::Expect(again.data && *again.data == *decoded.data && again.ignoredBytes == 0,
                 "an accepted record is written and read back the same");
    if (decoded.data->LastLogin) ReadLastLogin(*decoded.data->LastLogin);
    return 0;
}
