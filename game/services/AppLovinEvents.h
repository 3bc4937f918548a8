// Names of event types and of their parameters for the ad network's event tracking. Kept for
// callers that report such events; nothing in the game reports them yet.
#pragma once

#include <string_view>

// Gathers event names and parameter keys as compile-time constants, so a misspelt constant fails
// to compile instead of going out as an unknown string.
struct AppLovinEvents {
  // Each view refers to a string literal, which lives as long as the program, so it can be stored
  // without copying. Passing one where a std::string is expected needs an explicit conversion.
  struct Types {
    static constexpr std::string_view UserLoggedIn = "login";
    static constexpr std::string_view UserCreatedAccount = "registration";
    static constexpr std::string_view UserCompletedTutorial = "tutorial";
    static constexpr std::string_view UserCompletedLevel = "level";
    static constexpr std::string_view UserCompletedAchievement = "achievement";
    // The text does not follow from the constant's name, so use the constant rather than deriving
    // the string.
    static constexpr std::string_view UserSpentVirtualCurrency = "vcpurchase";
    static constexpr std::string_view UserCompletedInAppPurchase = "iap";
    static constexpr std::string_view UserSentInvitation = "invite";
    static constexpr std::string_view UserSharedLink = "share";
  };
  struct Parameters {
    static constexpr std::string_view UserAccountIdentifier = "username";
    static constexpr std::string_view SearchQuery = "query";
    static constexpr std::string_view CompletedLevelIdentifier = "level_id";
    static constexpr std::string_view CompletedAchievementIdentifier = "achievement_id";
    static constexpr std::string_view VirtualCurrencyAmount = "vcamount";
    static constexpr std::string_view VirtualCurrencyName = "vcname";
    static constexpr std::string_view InAppPurchaseTransactionIdentifier = "store_id";
    static constexpr std::string_view InAppPurchaseProductIdentifier = "product_id";
    static constexpr std::string_view GooglePlayInAppPurchaseData = "receipt_data";
    // This key begins with the whole of the previous one, "receipt_data", so compare complete
    // strings, not prefixes.
    static constexpr std::string_view GooglePlayInAppPurchaseDataSignature = "receipt_data_signature";
    static constexpr std::string_view RevenueAmount = "amount";
    static constexpr std::string_view RevenueCurrency = "currency";
  };
};
