#include "framework/console/console_command.h"

namespace Tessaro::Console {

using namespace Velder;

namespace {

bool HasWildcard(const std::vector<Ref<ConsoleCommandOption>>& options) {
    for (const Ref<ConsoleCommandOption>& option : options) {
        if (option->HasName(ConsoleCommand::WildcardString)) {
            return true;
        }
    }
    return false;
}

std::string_view StripDashes(std::string_view text) {
    const std::size_t first = text.find_first_not_of(ConsoleCommand::OptionStartChar);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(ConsoleCommand::OptionStartChar);
    return text.substr(first, last - first + 1);
}

/// Whether `text` is `name` written k >= 1 times over, and k.
int Repetitions(std::string_view text, std::string_view name) {
    if (name.empty() || text.size() % name.size() != 0) {
        return 0;
    }
    for (std::size_t at = 0; at < text.size(); at += name.size()) {
        if (text.substr(at, name.size()) != name) {
            return 0;
        }
    }
    return static_cast<int>(text.size() / name.size());
}

} // namespace

void ConsoleCommand::Execute() {
    Delegate(this);
}

Ref<ConsoleCommand> ConsoleCommand::WithOption(const Ref<ConsoleCommandOption>& opt) {
    _options.push_back(opt);
    return this;
}

Ref<ConsoleCommand> ConsoleCommand::WithOptions(const std::vector<Ref<ConsoleCommandOption>>& opts) {
    _options.insert(_options.end(), opts.begin(), opts.end());
    return this;
}

Ref<ConsoleCommand> ConsoleCommand::WithDescription(std::string desc) {
    Description = std::move(desc);
    return this;
}

Ref<ConsoleCommand> ConsoleCommand::WithDelegate(ConsoleCommandDelegate dlg) {
    Delegate = std::move(dlg);
    return this;
}

Ref<ConsoleCommandOption> ConsoleCommand::operator[](std::string_view name) const {
    for (const Ref<ConsoleCommandOption>& option : _options) {
        if (option->HasName(name)) {
            return option;
        }
    }
    return nullptr;
}

void ConsoleCommand::SetOptionValues(const std::vector<std::string>& args) {
    Arguments = args;
    std::optional<std::string> wildcard;
    if (HasWildcard(_options)) {
        wildcard.emplace();
    }
    std::optional<std::string> pending;
    int position = 0;
    for (const std::string& arg : args) {
        if (!arg.empty() && arg.front() == OptionStartChar) {
            const std::string_view rest = StripDashes(arg);
            if (const std::size_t equals = rest.find(OptionValueOperator); equals != std::string_view::npos) {
                SetOptionValue(std::string(rest.substr(0, equals)), std::string(rest.substr(equals + 1)));
                pending.reset();
            } else if (SetOptionValue(std::string(rest), std::string())) {
                pending.reset();
            } else {
                pending = std::string(rest);
            }
            continue;
        }
        if (pending) {
            SetOptionValue(*pending, arg);
            pending.reset();
            continue;
        }
        if (wildcard) {
            if (!wildcard->empty()) {
                *wildcard += ArgSeparator;
            }
            *wildcard += arg;
        } else {
            SetOptionValue(std::to_string(position), arg);
        }
        ++position;
    }
    if (wildcard) {
        SetOptionValue(WildcardString, *wildcard);
    }
}

bool ConsoleCommand::SetOptionValue(const std::string& name, const std::optional<std::string>& value) {
    if (const Ref<ConsoleCommandOption> option = (*this)[name]) {
        option->AddValue(value);
        return true;
    }
    if (!value || value->empty()) {
        for (const Ref<ConsoleCommandOption>& option : _options) {
            for (const std::string& own : option->Names()) {
                if (const int count = Repetitions(name, own); count > 0) {
                    option->AddValue(std::to_string(count));
                }
            }
        }
    }
    return false;
}

} // namespace Tessaro::Console
