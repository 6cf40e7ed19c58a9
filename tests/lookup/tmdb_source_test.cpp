#include "core/lookup/tmdb_source.h"
#include "lookup/lookup_fixture.h"

#include <algorithm>

namespace {

const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiJ0ZXN0In0.c2lnbmF0dXJl");

class TmdbTest : public LookupTest {
protected:
    TmdbSource source(const QString& key) { return {server.address("/3"), key, limits, {}}; }

    QStringList idsOf(LookupReply* reply) {
        waitFor(reply);
        EXPECT_EQ(failureOf(*reply), QString());
        QStringList ids;
        for (const LookupCandidate& candidate : reply->candidates())
            ids << candidate.sourceId;
        return ids;
    }
};

TEST_F(TmdbTest, FetchGivesTheCataloguesFieldsWithEitherKindOfKey) {
    server.route("/3/movie/289", "append_to_response=credits,release_dates",
                 {fixture("tmdb_movie.json")});
    server.route("/3/configuration", "", {fixture("tmdb_configuration.json")});
    for (const QString& key : {kKey, kToken}) {
        SCOPED_TRACE(key.toStdString());
        const auto before = server.requests().size();
        TmdbSource tmdb = source(key);
        tmdb.setCache(nullptr); // each kind of key asks the service itself
        LookupReply* reply = tmdb.fetch("289");
        waitFor(reply);
        ASSERT_TRUE(reply->movie()) << failureOf(*reply).toStdString();

        const LookupMovie& movie = *reply->movie();
        EXPECT_EQ(movie.source, "TMDb");
        EXPECT_EQ(movie.title, "Casablanca");
        EXPECT_EQ(movie.year, "1942");
        EXPECT_EQ(movie.genre, "Drama, Romance, War");
        // Sorted by billing, the first eight.
        EXPECT_EQ(movie.cast, "Humphrey Bogart, Ingrid Bergman, Paul Henreid, Claude Rains, "
                              "Conrad Veidt, Sydney Greenstreet, Peter Lorre, S.Z. Sakall");
        EXPECT_EQ(movie.director, "Michael Curtiz");
        EXPECT_EQ(movie.runtime, "1:42");
        EXPECT_EQ(movie.rating, "PG"); // the theatrical release's, not the first given
        EXPECT_EQ(movie.studio, "Warner Bros. Pictures");
        EXPECT_EQ(movie.imdbId, "tt0034583");
        EXPECT_EQ(movie.tmdbId, "289");
        EXPECT_EQ(movie.posterPath, "/5K7cOHoay2mZusSLezBOY0Qxh8a.jpg");
        // The offered width nearest w342.
        EXPECT_EQ(movie.posterUrl,
                  "https://image.tmdb.org/t/p/w300/5K7cOHoay2mZusSLezBOY0Qxh8a.jpg");

        // The film, then the configuration; the key goes in one way only.
        ASSERT_EQ(server.requests().size(), before + 2);
        for (auto i = before; i < server.requests().size(); ++i) {
            const StandInRequest& request = server.requests()[i];
            const bool asToken = key == kToken;
            EXPECT_EQ(request.query.contains("api_key=" + key), !asToken)
                << request.query.toStdString();
            EXPECT_EQ(request.headers.value("authorization"),
                      asToken ? "Bearer " + key.toUtf8() : QByteArray());
        }
    }
}

TEST_F(TmdbTest, SearchKeepsFilmsWithinAYearTheYearItselfFirst) {
    server.route("/3/search/movie", "query=Casablanca", {fixture("tmdb_search.json")});
    TmdbSource tmdb = source(kKey);
    EXPECT_EQ(idsOf(tmdb.search("Casablanca", 1942)), (QStringList{"289", "900002", "900003"}));
    EXPECT_EQ(idsOf(tmdb.search("Casablanca", std::nullopt)),
              (QStringList{"900002", "289", "900001", "900003", "900004"}));
    // Asked without the service's one-year filter.
    const QString query = server.requests().first().query;
    EXPECT_TRUE(query.contains("include_adult=false")) << query.toStdString();
    EXPECT_FALSE(query.contains("year")) << query.toStdString();

    LookupReply* reply = tmdb.search("Casablanca", 1942);
    waitFor(reply);
    ASSERT_FALSE(reply->candidates().isEmpty());
    const LookupCandidate& best = reply->candidates().first();
    EXPECT_EQ(best.source, "TMDb");
    EXPECT_EQ(best.title, "Casablanca");
    EXPECT_EQ(best.year, "1942");
    EXPECT_EQ(best.director, QString());
}

TEST_F(TmdbTest, SearchGivesThumbnailAddressesOnlyToAListThatShowsThem) {
    server.route("/3/search/movie", "query=Casablanca", {fixture("tmdb_search.json")});
    // The configuration fails once, then answers.
    server.route("/3/configuration", "",
                 {{404, "application/json", "{}", {}, false}, fixture("tmdb_configuration.json")});
    struct Case {
        bool wanted;
        QString thumbnail; // of film 289; the others have no poster
        qsizetype configurationAsked;
    };
    const QString w92 = "https://image.tmdb.org/t/p/w92/5K7cOHoay2mZusSLezBOY0Qxh8a.jpg";
    for (const Case& c : {Case{false, "", 0}, Case{true, "", 1}, Case{true, w92, 2}}) {
        TmdbSource tmdb = source(kKey);
        tmdb.setCache(nullptr);
        tmdb.setThumbnailsWanted(c.wanted);
        LookupReply* reply = tmdb.search("Casablanca", 1942);
        waitFor(reply);
        ASSERT_EQ(reply->candidates().size(), 3) << failureOf(*reply).toStdString();
        EXPECT_EQ(reply->candidates()[0].thumbnailUrl, c.thumbnail);
        EXPECT_EQ(reply->candidates()[1].thumbnailUrl, QString());
        const auto asked = std::count_if(
            server.requests().cbegin(), server.requests().cend(),
            [](const StandInRequest& request) { return request.path == "/3/configuration"; });
        EXPECT_EQ(asked, c.configurationAsked);
    }
}

TEST_F(TmdbTest, FindsAFilmByItsImdbId) {
    server.route("/3/find/tt0034583", "external_source=imdb_id", {fixture("tmdb_find.json")});
    TmdbSource tmdb = source(kKey);
    EXPECT_EQ(idsOf(tmdb.findByImdbId("tt0034583")), QStringList{"289"});
}

TEST_F(TmdbTest, WithoutAKeyEveryCallFailsAtOnce) {
    qputenv("REELKEEPER_TMDB_URL", server.address("/3").toEncoded());
    qunsetenv("REELKEEPER_TMDB_KEY");
    TmdbSource tmdb(limits);
    for (LookupReply* reply : {tmdb.search("Casablanca", std::nullopt), tmdb.fetch("289"),
                               tmdb.findByImdbId("tt0034583")}) {
        EXPECT_TRUE(reply->isFinished());
        EXPECT_EQ(failureOf(*reply), "TMDb: no API key: set REELKEEPER_TMDB_KEY or enter a key "
                                     "in the settings");
    }
    EXPECT_TRUE(server.requests().isEmpty());
    qunsetenv("REELKEEPER_TMDB_URL");
}

TEST_F(TmdbTest, FailuresNeverShowTheKey) {
    const QList<std::tuple<QString, int, QString>> cases{
        {"289", 401, "TMDb: the API key was refused (401)"},
        {"290", 404,
         "TMDb: nothing found at " + server.address("/3/movie/290").toString() + " (HTTP 404)"},
    };
    for (const auto& [id, status, message] : cases) {
        StandInResponse refusal;
        refusal.status = status;
        refusal.body = "{}";
        server.route("/3/movie/" + id, "", {refusal});
        TmdbSource tmdb = source(kKey);
        LookupReply* reply = tmdb.fetch(id);
        waitFor(reply);
        EXPECT_EQ(failureOf(*reply), message);
        EXPECT_FALSE(failureOf(*reply).contains(kKey));
    }
}

} // namespace
