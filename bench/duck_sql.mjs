// Runs one SQL statement in DuckDB (npm @duckdb/node-api), the peer of the job-run benchmark's
// workloads that the kit's own DuckDB script does not know. bench/jobrun.py copies it beside
// the kit's npm install of DuckDB, where the package resolves.
// usage: node duck_sql.mjs THREADS|default SQL
import { DuckDBInstance } from '@duckdb/node-api';

const [threads, sql] = process.argv.slice(2);
const instance = await DuckDBInstance.create(':memory:', threads === 'default' ? {} : { threads });
const connection = await instance.connect();
await connection.run(sql);
