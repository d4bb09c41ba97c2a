"""A study spread over a Dask cluster: one seed's stream of samples cut into
shards, each placed by whichever worker is free, the results gathered in
the stream's order.

Shard k is the samples k * per_shard ... (k + 1) * per_shard - 1 of the
stream: `skip` puts a worker there at once, so the gathered samples are
bit for bit those one process would place, whatever the number of workers
and whichever worker placed which shard.

    python3 examples/python/dask_study.py                  # 2 local worker processes
    python3 examples/python/dask_study.py --workers 1      # the same numbers, slower
    python3 examples/python/dask_study.py --scheduler tcp://host:8786   # a cluster of your own

Each worker needs samplegen importable (python3-samplegen, or PYTHONPATH);
the functions of this file go to the workers with the tasks.
"""

import argparse
import time

import numpy as np

import samplegen


def shard_samples(seed, shard, per_shard, size, mean, variance, accuracy):
    """The samples of one shard: (per_shard, size, 3), x, y, r."""
    return samplegen.sample(size=size, mean=mean, variance=variance, accuracy=accuracy,
                            seed=seed, skip=shard * per_shard, samples=per_shard, jobs=1)


def statistic(samples):
    """Per sample: the radius of the packing, the farthest circle's edge
    from the origin."""
    reach = np.hypot(samples[..., 0], samples[..., 1]) + np.abs(samples[..., 2])
    return reach.max(axis=-1)


def shard_statistic(seed, shard, per_shard, size, mean, variance, accuracy):
    return statistic(shard_samples(seed, shard, per_shard, size, mean, variance, accuracy))


def study(client, function, seed, shards, per_shard, size=80, mean=5.0, variance=5.0,
          accuracy=3):
    """`function` of every shard on the cluster, gathered in the stream's order."""
    futures = client.map(function, [seed] * shards, range(shards), [per_shard] * shards,
                         [size] * shards, [mean] * shards, [variance] * shards,
                         [accuracy] * shards, pure=False)
    return np.concatenate(client.gather(futures))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--workers", type=int, default=2, help="local worker processes")
    parser.add_argument("--scheduler", help="the address of a running scheduler instead")
    parser.add_argument("--seed", type=int, default=42)
    parser.add_argument("--shards", type=int, default=16)
    parser.add_argument("--per-shard", type=int, default=40)
    parser.add_argument("--size", type=int, default=80)
    parser.add_argument("--accuracy", type=int, default=3)
    args = parser.parse_args()

    from dask.distributed import Client, LocalCluster

    if args.scheduler:
        cluster = None
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        start = time.perf_counter()
        reach = study(client, shard_statistic, args.seed, args.shards, args.per_shard,
                      size=args.size, accuracy=args.accuracy)
        seconds = time.perf_counter() - start
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    print(f"{reach.size} samples of {args.size} circles, seed {args.seed}, in {seconds:.2f} s")
    print(f"packing radius: mean {reach.mean():.4f}, sd {reach.std(ddof=1):.4f}")


if __name__ == "__main__":
    main()
