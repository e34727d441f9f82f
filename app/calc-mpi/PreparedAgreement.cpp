/*
 * Lets every rank learn the outcome of the job's preparation. One reduction takes the largest
 * Prepared value and whether any rank failed. Only on a failure do the message gathers run, on
 * every rank alike, and rank 0 then prints the failure messages.
 */
#include "app/calc-mpi/PreparedAgreement.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace frangeur::calc {

namespace {

// The messages of every rank on rank 0 (empty for a rank that did not fail).
std::vector<std::string> gatherMessages(const std::string& message, const MpiJob& job) {
    int length = static_cast<int>(message.size());
    std::vector<int> lengths(static_cast<size_t>(job.size()));
    // The lengths are gathered first so rank 0 can place each text: lengths 3, 0 and 5 give
    // offsets 0, 3 and 3 and a total of 8.
    MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
    std::vector<int> offsets(lengths.size());
    int total = 0;
    for (size_t r = 0; r < lengths.size(); ++r) {
        offsets[r] = total;
        total += lengths[r];
    }
    // The buffer holds at least one char, so it is never empty even when no rank sent any text.
    std::vector<char> text(static_cast<size_t>(std::max(total, 1)));
    MPI_Gatherv(message.data(), length, MPI_CHAR, text.data(), lengths.data(), offsets.data(),
                MPI_CHAR, 0, MPI_COMM_WORLD);
    std::vector<std::string> messages;
    if (job.rank() == 0)
        for (size_t r = 0; r < lengths.size(); ++r)
            messages.emplace_back(text.data() + offsets[r], static_cast<size_t>(lengths[r]));
    return messages;
}

} // namespace

Prepared agreeOnPreparation(Prepared mine, const std::string& message, const MpiJob& job,
                            const RunObserver& observer, std::ostream& err) {
    int local[2] = {static_cast<int>(mine), mine == Prepared::Failed ? 1 : 0};
    int job2[2] = {0, 0};
    MPI_Request request;
    MPI_Iallreduce(local, job2, 2, MPI_INT, MPI_MAX, MPI_COMM_WORLD, &request);
    waitFor(request, observer);
    const auto outcome = static_cast<Prepared>(job2[0]);
    if (job2[1] == 0) return outcome;

    // Every rank has reached this point: the gathers cannot wait long.
    const std::vector<std::string> messages =
        gatherMessages(mine == Prepared::Failed ? message : std::string(), job);
    if (job.rank() != 0) return outcome;
    // When every rank failed with the same text, one line is printed; otherwise each failed rank
    // gets a line with its rank number.
    const bool alike = std::all_of(messages.begin(), messages.end(), [&](const std::string& m) {
        return !m.empty() && m == messages.front();
    });
    if (alike) {
        err << "frangeur-calc-mpi : " << messages.front() << "\n";
        return outcome;
    }
    for (size_t r = 0; r < messages.size(); ++r)
        if (!messages[r].empty())
            err << "frangeur-calc-mpi (rang " << r << ") : " << messages[r] << "\n";
    return outcome;
}

} // namespace frangeur::calc
