"""The Dask example: a study spread over two worker processes gathers, bit
for bit, what one process places for the same seed."""

import os

import dask.distributed as distributed
import numpy as np
import pytest

import dask_study  # examples/python, on PYTHONPATH
import samplegen


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_the_gathered_shards_are_one_processs_stream(client):
    settings = dict(size=30, mean=3.0, variance=2.0, accuracy=4)
    shards, per_shard, seed = 7, 5, 2026
    whole = samplegen.sample(seed=seed, samples=shards * per_shard, **settings)
    gathered = dask_study.study(client, dask_study.shard_samples, seed, shards, per_shard,
                                **settings)
    assert gathered.shape == whole.shape
    assert np.array_equal(gathered.view(np.uint64), whole.view(np.uint64))
    # Two worker processes, neither of them this one.
    workers = client.run(os.getpid)
    assert len(workers) == 2 and os.getpid() not in workers.values()
    reach = dask_study.study(client, dask_study.shard_statistic, seed, shards, per_shard,
                             **settings)
    assert np.array_equal(reach, dask_study.statistic(whole))
