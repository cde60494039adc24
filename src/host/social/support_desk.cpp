#include "host/social/support_desk.h"

#include "engine/core/text/strings.h"
#include "host/dialog/dialog_text.h"
#include "host/dialog/dialogs.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <ranges>

namespace Host::SupportDesk {
namespace {

struct Desk {
    std::mutex mutex;
    State state;
};

Desk& TheDesk() {
    static Desk desk;
    return desk;
}

std::string Language() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    return desk.state.Language.empty() ? std::string("en") : desk.state.Language;
}

/// The desk's own words, in the languages that its questions come in.
namespace Words {
constexpr DialogText HelpCentre{"Help centre", "Centro de ayuda"};
constexpr DialogText Support{"Support", "Soporte"};
constexpr DialogText WriteToUs{"Write to the support team.", "Escribe al equipo de soporte."};
constexpr DialogText ContactUs{"Contact us", "Contáctanos"};
constexpr DialogText Close{"Close", "Cerrar"};
constexpr DialogText Send{"Send", "Enviar"};
constexpr DialogText You{"You: ", "Tú: "};
constexpr DialogText Team{"Support: ", "Soporte: "};
constexpr DialogText Sent{"Sent. The support team answers in this conversation.",
                          "Enviado. El equipo de soporte responde en esta conversación."};
constexpr DialogText NoLongerPublished{"This question is no longer published.", "Esta pregunta ya no está publicada."};
constexpr DialogText NoMessages{"The support team takes no messages from here.",
                                "El equipo de soporte no recibe mensajes desde aquí."};
constexpr DialogText QuestionFirst{"Read a question first to write to the support team.",
                                   "Lee primero una pregunta para escribir al equipo de soporte."};
constexpr DialogText AnyTime{"You can write to the support team at any time.",
                             "Puedes escribir al equipo de soporte en cualquier momento."};
} // namespace Words

std::string ContactLine(const SupportMap& configuration, Screen screen, const std::string& language) {
    const std::string mode = configuration.Text("enableContactUs");
    if (mode == "never") {
        return Words::NoMessages.In(language);
    }
    if (mode == "after_viewing_faqs" && screen != Screen::Question) {
        return Words::QuestionFirst.In(language);
    }
    return Words::AnyTime.In(language);
}

bool CanContact(const SupportMap& configuration, Screen screen) {
    const std::string mode = configuration.Text("enableContactUs");
    return mode != "never" && (mode != "after_viewing_faqs" || screen == Screen::Question);
}

void Remember(Screen screen, const std::string& questionId, const SupportMap& configuration) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.LastScreen = screen;
    desk.state.LastQuestionId = questionId;
    desk.state.LastConfiguration = configuration;
    if (screen == Screen::Conversation) {
        desk.state.UnreadCount = 0;
    }
}

struct Question {
    const char* Id;
    DialogText Title;
    DialogText Answer;
};

/// The questions that the game was published with, in the languages that it speaks.
constexpr std::array<Question, 3> Questions{{
    {"lives",
     {"How do lives come back?", "¿Cómo se recuperan las vidas?"},
     {"One life comes back every half hour, up to five. A level costs a life when you lose it, or when you leave it "
      "after your first move.",
      "Recuperas una vida cada media hora, hasta cinco. Un nivel cuesta una vida si lo pierdes o si lo dejas tras tu "
      "primer movimiento."}},
    {"purchases",
     {"Where is my purchase?", "¿Dónde está mi compra?"},
     {"A purchase arrives as soon as the game's server has checked it. If the server could not be reached, or the "
      "game closed before that, it arrives at the next start, or as soon as you pick the same offer again.",
      "Una compra llega en cuanto el servidor del juego la comprueba. Si no se pudo conectar con el servidor, o el "
      "juego se cerró antes, llega la próxima vez que lo abras, o en cuanto vuelvas a elegir la misma oferta."}},
    {"progress",
     {"Is my progress kept?", "¿Se guarda mi progreso?"},
     {"Your progress is kept on this device and on the game's server, which keeps it whenever you are online.",
      "Tu progreso se guarda en este dispositivo y en el servidor del juego, que lo guarda siempre que estés en "
      "línea."}},
}};

const Question* FindQuestion(const std::string& id) {
    const auto found =
        std::ranges::find(Questions, id, [](const Question& question) { return std::string(question.Id); });
    return found == Questions.end() ? nullptr : &*found;
}

/// A button of a screen and what a tap on it opens, given the text typed in the screen's box; Close opens nothing.
struct Choice {
    std::string Title;
    std::function<void(const std::string& typed)> Opens;
};

/// The conversation so far: an invitation to write until there is one, then its lines; the last word of the player
/// waits for an answer.
std::string ConversationText(const std::string& language) {
    std::vector<Message> conversation;
    {
        Desk& desk = TheDesk();
        const std::scoped_lock lock(desk.mutex);
        conversation = desk.state.Conversation;
    }
    if (conversation.empty()) {
        return Words::WriteToUs.In(language);
    }
    // The latest lines only, as many as the dialog holds; the older ones are kept, not shown.
    constexpr std::ptrdiff_t ShownLines = 4;
    std::string text;
    for (const Message& message :
         conversation | std::views::drop(std::max<std::ptrdiff_t>(std::ssize(conversation) - ShownLines, 0))) {
        text += (message.FromPlayer ? Words::You : Words::Team).In(language) + message.Text + "\n";
    }
    if (conversation.back().FromPlayer) {
        return text + Words::Sent.In(language);
    }
    text.pop_back();
    return text;
}

void Send(const std::string& typed, const SupportMap& configuration) {
    if (std::string message(Velder::Strings::Trim(typed)); !message.empty()) {
        Desk& desk = TheDesk();
        const std::scoped_lock lock(desk.mutex);
        desk.state.Conversation.push_back({true, std::move(message)});
    }
    ShowConversation(configuration);
}

void ShowScreen(Screen screen, const std::string& questionId, const SupportMap& configuration) {
    Remember(screen, questionId, configuration);
    const std::string language = Language();
    Dialog dialog;
    std::vector<Choice> choices;
    switch (screen) {
    case Screen::AllQuestions:
        dialog.Title = Words::HelpCentre.In(language);
        dialog.Message = ContactLine(configuration, screen, language);
        for (const Question& question : Questions) {
            choices.push_back({question.Title.In(language), [id = std::string(question.Id), configuration](
                                                                const auto&) { ShowSingleFAQ(id, configuration); }});
        }
        break;
    case Screen::Question: {
        const Question* question = FindQuestion(questionId);
        dialog.Title = question ? question->Title.In(language) : Words::HelpCentre.In(language);
        dialog.Message = (question ? question->Answer.In(language) : Words::NoLongerPublished.In(language)) + "\n" +
                         ContactLine(configuration, screen, language);
        break;
    }
    case Screen::Conversation:
        dialog.Title = Words::Support.In(language);
        dialog.Message = ConversationText(language);
        dialog.HasInput = true;
        choices.push_back(
            {Words::Send.In(language), [configuration](const std::string& typed) { Send(typed, configuration); }});
        break;
    case Screen::None:
        return;
    }
    if (screen != Screen::Conversation && CanContact(configuration, screen)) {
        choices.push_back(
            {Words::ContactUs.In(language), [configuration](const auto&) { ShowConversation(configuration); }});
    }
    // The way out comes last, after what the screen offers, as a player looks for it.
    choices.push_back({Words::Close.In(language), nullptr});
    for (const Choice& choice : choices) {
        dialog.Buttons.push_back(choice.Title);
    }
    // A lone Close is the dialog's only answer, drawn as such.
    dialog.LastCloses = choices.size() > 1;
    dialog.OverTheGame = true;
    Dialogs::Show(std::move(dialog), [choices = std::move(choices)](int button, const std::string& typed) {
        if (button >= 0 && button < std::ssize(choices) && choices[button].Opens) {
            choices[button].Opens(typed);
        }
    });
}

} // namespace

void Install() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.Installed = true;
}

bool IsInstalled() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    return desk.state.Installed;
}

void SetUserIdentifier(const std::string& userId) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.UserIdentifier = userId;
}

void SetLanguage(const std::string& language) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.Language = language;
}

void RegisterDelegates() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.DelegatesRegistered = true;
}

void RegisterDeviceToken(const std::string& token) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.DeviceToken = token;
}

void ShowFAQs(const SupportMap& configuration) {
    ShowScreen(Screen::AllQuestions, {}, configuration);
}

void ShowSingleFAQ(const std::string& questionId, const SupportMap& configuration) {
    ShowScreen(Screen::Question, questionId, configuration);
}

void ShowConversation(const SupportMap& configuration) {
    ShowScreen(Screen::Conversation, {}, configuration);
}

void HandlePush(const std::string& issueId) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.LastPushIssue = issueId;
}

int UnreadCount() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    return desk.state.UnreadCount;
}

const State& Current() {
    return TheDesk().state;
}

void ReceiveReply(const std::string& text) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.Conversation.push_back({false, text});
    ++desk.state.UnreadCount;
}

void Reset() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state = {};
}

} // namespace Host::SupportDesk
