// vorlen-kesh-lab-mpi: the lab whose compare and optimal share their work among the processes of
// an MPI run. Every process runs the same command line; process 0 alone writes what it prints.
#include <mpi.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "lab.h"
#include "platform/desktop/memory_reserve.h"
#include "platform/desktop/standard_output.h"

namespace {

class MpiShares : public LabShares {
 public:
  MpiShares() {
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
  }

  int Share() const override { return rank_; }
  int Shares() const override { return size_; }

  std::vector<std::string> Exchange(const std::string& mine) override {
    const int length = static_cast<int>(mine.size());
    std::vector<int> lengths(size_);
    MPI_Allgather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, MPI_COMM_WORLD);
    std::vector<int> starts(size_);
    int total = 0;
    for (int i = 0; i < size_; ++i) {
      starts[i] = total;
      total += lengths[i];
    }
    std::string all(static_cast<std::size_t>(total), '\0');
    MPI_Allgatherv(mine.data(), length, MPI_CHAR, all.data(), lengths.data(), starts.data(),
                   MPI_CHAR, MPI_COMM_WORLD);
    std::vector<std::string> parts;
    for (int i = 0; i < size_; ++i) parts.push_back(all.substr(starts[i], lengths[i]));
    return parts;
  }

 private:
  int rank_ = 0;
  int size_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  // Only the main thread calls MPI; the searching threads never do.
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  const int status = GuardedMain("vorlen-kesh-lab-mpi", [&] {
    std::ios::sync_with_stdio(false);
    MpiShares shares;
    // The other processes print nothing: what they find reaches process 0.
    std::ostringstream quiet;
    const bool first = shares.Share() == 0;
    // A write that fails long before the end is told with its reason.
    if (first) KeepStandardOutputReason();
    const int result =
        LabMain(std::vector<std::string>(argv + 1, argv + argc), first ? std::cout : quiet,
                first ? std::cerr : quiet, first && isatty(STDERR_FILENO) == 1, &shares);
    if (!first) return result;
    return StatusAfterOutput("vorlen-kesh-lab-mpi", result);
  });
  // Bad input is found alike by every process; any other failure of one leaves the others
  // waiting for it, so it ends them all.
  if (status != LabOk && status != LabBadInput && status != LabNoPossibleCode) {
    MPI_Abort(MPI_COMM_WORLD, status);
  }
  MPI_Finalize();
  return status;
}
