// The contact form's outbox, outbox.jsonl: any text, through the reader that finds when the
// last message was sent. Whatever the file holds, it gives a time or none.
#include "fuzz/fuzz_check.hpp"
#include "game/meta/contact_outbox.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    (void)ContactOutbox::LastSent(text);
    return 0;
}
