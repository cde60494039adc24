/*
 * Fills a new shop item on each call, so tests share no offer; its name and description are text
 * keys, not the words shown.
 */
#include "booster_offers.h"

#include "game/meta/economy/store/store_items.h"

namespace Testing {

Velder::Ref<BoosterItem> ColourBombOffer() {
    const Velder::Ref<BoosterItem> offer = Velder::Make<BoosterItem>();
    offer->Id = "disco_ball";
    offer->Quantity = 3;
    offer->Price = 250;
    offer->NameKey = "LID_BOOSTER_DISCO_BALL_NAME";
    offer->DescriptionKey = "LID_BOOSTER_DISCO_BALL_DESC";
    offer->ResourceImageName = "RES_d";
    return offer;
}

} // namespace Testing
