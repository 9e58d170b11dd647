// What a password check costs, counted in the rounds of password hashing that it computes.
#include <dlfcn.h>
#include <openssl/evp.h>

#include <atomic>

#include "framework/security/web_accounts.h"
#include "tests/support/web_test.h"

namespace {

std::atomic<long> g_rounds = 0;

}  // namespace

// Every password hash that the library computes comes through here.
extern "C" int PKCS5_PBKDF2_HMAC(const char* pass, int passlen, const unsigned char* salt, int saltlen, int iter,
                                 const EVP_MD* digest, int keylen, unsigned char* out) {
    using Real = int (*)(const char*, int, const unsigned char*, int, int, const EVP_MD*, int, unsigned char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC"));
    g_rounds += iter;
    return real(pass, passlen, salt, saltlen, iter, digest, keylen, out);
}

namespace {

using PasswordChecks = WebTest;

// Whether a name is an account, or the second account is switched on, must not show in the time that a wrong password
// takes: at the log-in, and at a password change from the log-in page.
TEST_F(PasswordChecks, ANameThatIsNoAccountCostsWhatAWrongPasswordDoes) {
    int address = 0;
    const auto rounds = [&](const std::string& user, bool logIn) {
        Browser visitor;
        visitor.address = "192.0.2." + std::to_string(++address);  // each of its own, which the guard does not lock
        g_rounds = 0;
        if (logIn) {
            EXPECT_TRUE(visitor.LogIn(user, "wrong password").IsLoginPage());
        } else {
            visitor.Post("id=7&id=1",
                         {{"cUserName", user}, {"cCurrentPasswd", "wrong password"}, {"cNewPasswd", "new secret"}},
                         "ModifyPwd");
        }
        return g_rounds.load();
    };
    for (const bool hashed : {false, true}) {
        if (hashed) {
            for (const Address account : {setting::kFirstWebAccount, setting::kSecondWebAccount}) {
                WriteSetting(account + 1, WebAccount::HashPassword("its own secret"));
            }
        }
        for (const bool logIn : {true, false}) {
            SCOPED_TRACE(testing::Message() << hashed << logIn);
            const long wrong = rounds("admin", logIn);
            EXPECT_EQ(wrong > 0, hashed);
            for (const char* other : {"nobody", "", "Admin", "user"}) EXPECT_EQ(rounds(other, logIn), wrong) << other;
        }
    }
}

}  // namespace
