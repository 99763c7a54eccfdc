#include "platform/narration.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/write_all.h"

namespace gp {

namespace {

constexpr std::string_view kDescriptorPrefix = "fd:";

// Writes each line whole to a descriptor; a reader that went away loses the lines, never the
// game (SIGPIPE is ignored by the terminal platform).
class DescriptorNarration final : public Narration {
 public:
  DescriptorNarration(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~DescriptorNarration() override {
    if (owned_) ::close(fd_);
  }
  DescriptorNarration(const DescriptorNarration&) = delete;
  DescriptorNarration& operator=(const DescriptorNarration&) = delete;

  bool active() const override { return true; }
  void say(std::string_view line) override {
    std::string text(line);
    text += '\n';
    write_all(fd_, text);  // a reader that went away loses the line, never the game
  }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

std::unique_ptr<Narration> open_narration(const char* setting, std::string& problem) {
  if (setting == nullptr || *setting == '\0') return std::make_unique<SilentNarration>();
  const std::string_view text(setting);
  if (text.substr(0, kDescriptorPrefix.size()) == kDescriptorPrefix) {
    const std::string_view digits = text.substr(kDescriptorPrefix.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error != std::errc{} || end != digits.data() + digits.size() || fd < 0 ||
        ::fcntl(fd, F_GETFD) < 0) {
      problem = "narration: descriptor " + std::string(digits) + " is not open";
      return std::make_unique<SilentNarration>();
    }
    return std::make_unique<DescriptorNarration>(fd, false);
  }
  const int fd = ::open(setting, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "narration: cannot open " + std::string(text) + ": " + std::strerror(errno);
    return std::make_unique<SilentNarration>();
  }
  return std::make_unique<DescriptorNarration>(fd, true);
}

}  // namespace gp
